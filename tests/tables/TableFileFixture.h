// Test fixture: code-page table files written into a fresh temporary
// directory that ZETReffilesPath names, with the table-file search, the
// cache and the national code page reset before and after every case.
#ifndef TABLEFILEFIXTURE_H
#define TABLEFILEFIXTURE_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ZETHostControl.h"
#include "ZETV4CSInterop.h"
#include "session/ZETV4CSSessionState.h"
#include "support/Environment.h"
#include "support/TableFileWriting.h"
#include "support/TemporaryDirectory.h"
#include "tables/ZETV4CSTableFile.h"
#include "tables/ZETV4CSTablesReset.h"
#include "tables/ZETV4CSTransTableCache.h"

// The partner merged into the inverse table slot rank published last, or null.
inline const char* InversePartner(int rank) {
  const TransTableVersion* version = NewestTransTable(rank, kInverseHalf);
  return version != nullptr ? version->sbcsFile : nullptr;
}

class TableFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    ASSERT_FALSE(directory_.path().empty());
    root_ = directory_.path();
    SetReffilesPath(root_.string());
  }

  void TearDown() override {
    ResetAll();
    zetv4test::UnsetVariable("ZETReffilesPath");
  }

  static void ResetAll() {
    ResetTablesLayer();
    zethost::ClearMemoryRepositories();
  }

  static void SetReffilesPath(const std::string& value) {
    EXPECT_TRUE(zetv4test::SetVariable("ZETReffilesPath", value)) << value.size() << " characters";
  }

  // A directory below the temporary root, as a path element.
  std::string Dir(const std::string& name) const {
    std::filesystem::path dir = root_ / name;
    std::filesystem::create_directories(dir);
    return dir.string();
  }

  void WriteTable(const std::string& name, const TableLines& lines) {
    WriteTableFile(root_.string(), name, TableFileText(lines));
  }
  void RemoveTable(const std::string& name) {
    std::filesystem::remove(root_ / "NLS" / "codepage" / (name + ".codepage"));
  }

  // The national code page from setting index 0..8 ("Code_page"), made current.
  static void SetCodePageSetting(int index) {
    zethost::SetMemoryRepository("Interoperability", {{"Code_page", std::to_string(index)}});
    ZETV4CSInterop::GetDefaultPVCP();
  }

  TemporaryDirectory directory_;
  std::filesystem::path root_;
};

#endif
