// Test fixture for the public text conversions: a session code page from the
// locale stand-in, table files along ZETReffilesPath, every process-wide
// state reset around each case, and fields converted from and into buffers
// that end at a guard page: the input after its length bytes, the output
// after outLength + 1 bytes (the field and the byte after it, which every
// field conversion blanks), so that any byte read or written beyond them
// is a crash in every build.
#ifndef FIELDCONVERSIONFIXTURE_H
#define FIELDCONVERSIONFIXTURE_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "EngineTables.h"
#include "ZETHostControl.h"
#include "ZETV4CSInstance.h"
#include "ZETV5CSSession.h"
#include "engine/ZETV4CSEngineReset.h"
#include "session/ZETV4CSSessionState.h"
#include "support/Environment.h"
#include "support/GuardedBuffer.h"
#include "support/SessionLocale.h"
#include "support/TableFileWriting.h"
#include "tables/ZETV4CSTableFile.h"
#include "tables/ZETV4CSTransTableCache.h"

struct FieldResult {
  int result;
  std::string field;  // the output field and the byte after it
};

class FieldConversionTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override {
    ResetAll();
    zetv4test::UnsetVariable("ZETReffilesPath");
  }

  static void ResetAll() {
    ResetEngineLayer();
    zethost::ClearMemoryRepositories();
    zetv4test::UseDefaultLocale();
  }

  // The session's ANSI code page, e.g. "1252" (single-byte) or "932".
  static void UseSession(const std::string& codePage) {
    ASSERT_TRUE(zetv4test::UseAnsiCodePage(codePage)) << codePage;
    ResetSessionState();
  }

  // National PV code page from the "Code_page" setting index 0..8 (7: UK).
  static void UseCodePageSetting(int index) {
    zethost::SetMemoryRepository("Interoperability", {{"Code_page", std::to_string(index)}});
    ResetInteropState();
  }

  static void UseReffiles(const std::string& path) {
    zetv4test::SetVariable("ZETReffilesPath", path);
    ResetReferencePath();
  }

  static FieldResult ToSession(int set, const std::string& input, int outLength, char fill = 'x') {
    return Convert(&ZETV4CSInstance::ConvertV4TextToV5Text, set, input, outLength, fill);
  }
  static FieldResult ToLegacy(int set, const std::string& input, int outLength, char fill = 'x') {
    return Convert(&ZETV4CSInstance::ConvertV5TextToV4Text, set, input, outLength, fill);
  }

 private:
  using Conversion = int (*)(int, const char*, int, char*&, int);

  static FieldResult Convert(Conversion conversion, int set, const std::string& input, int outLength, char fill) {
    const GuardedBuffer text(input);
    const GuardedBuffer field(static_cast<size_t>(outLength) + 1, fill);
    if (text.data() == nullptr || field.data() == nullptr) {
      ADD_FAILURE() << "no guarded buffers";
      return FieldResult{0, ""};
    }
    char* out = field.data();
    FieldResult converted{conversion(set, text.data(), static_cast<int>(input.size()), out, outLength), ""};
    EXPECT_EQ(out, field.data()) << "the caller's pointer is not changed";
    converted.field = field.contents();
    return converted;
  }
};

#endif
