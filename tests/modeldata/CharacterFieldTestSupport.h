// Test support for the character fields: small code-page table files in a
// temporary directory that ZETReffilesPath names, a single-byte Western
// session (set 60, Windows-1252 text), and every cache and state of the
// process back to its values at load around each case.
#ifndef CHARACTERFIELDTESTSUPPORT_H
#define CHARACTERFIELDTESTSUPPORT_H

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ContextTestSupport.h"
#include "engine/ZETV4CSInstanceAccess.h"
#include "support/Ebcdic037.h"
#include "support/Environment.h"
#include "support/TableFileWriting.h"
#include "support/TemporaryDirectory.h"
#include "tables/ZETV4CSTableFile.h"
#include "tables/ZETV4CSTransTableCache.h"

using Bytes = std::vector<unsigned char>;

inline Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

class CharacterFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    ASSERT_FALSE(directory_.path().empty());
    root_ = directory_.path();
    zetv4test::SetVariable("ZETReffilesPath", root_);
    WriteEbcdicUs();
    WriteAsciiUs();
    WriteIso8859_1();
    UseLocale(kWestern1252);
  }

  void TearDown() override {
    ResetAll();
    zetv4test::UnsetVariable("ZETReffilesPath");
  }

  static void ResetAll() {
    ResetProcessState();
  }

  void WriteTable(const std::string& name, const TableLines& lines) {
    WriteTableFile(root_.string(), name, TableFileText(lines));
  }

  // CPPEUS (set 20): letters, digits, low line (the substitute) and space of IBM037.
  void WriteEbcdicUs() {
    std::vector<std::pair<unsigned, unsigned>> lines;
    const std::string characters = " _ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (char c : characters) lines.emplace_back(Ebcdic037Of(c), static_cast<unsigned char>(c));
    WriteTable("CPPEUS", lines);
  }
  // CPPAUS (set 5): printable ASCII without the tilde, which stays unmapped.
  void WriteAsciiUs() {
    std::vector<std::pair<unsigned, unsigned>> lines;
    for (unsigned code = 0x20; code < 0x7E; ++code) lines.emplace_back(code, code);
    WriteTable("CPPAUS", lines);
  }
  // CPXI1 (set 60): ISO 8859-1 from the space up.
  void WriteIso8859_1() {
    std::vector<std::pair<unsigned, unsigned>> lines;
    for (unsigned code = 0x20; code < 0x100; ++code) lines.emplace_back(code, code);
    WriteTable("CPXI1", lines);
  }

  static void ReadSetup(int source, int realFormat, int byteOrder) {
    int mode = 0, error = 0;
    trcinit(&source, &realFormat, &byteOrder, &mode, &error);
  }
  static void WriteSetup(int target, int realFormat, int byteOrder) {
    int mode = 0, error = 0;
    trcv5v4init(&target, &realFormat, &byteOrder, &mode, &error);
  }

  TemporaryDirectory directory_;
  std::filesystem::path root_;
};

#endif
