// The public text conversions on many threads at once while another thread
// changes the national code page: every field comes back as it does when
// the conversion runs alone under one of the code pages, in single- and
// double-byte sets, EBCDIC and ASCII, and sets whose partner follows the
// code page or differs between sets of one table file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <string>
#include <vector>

#include "ThreadTestSupport.h"
#include "ZETFoundation.h"
#include "ZETHostControl.h"
#include "ZETV4CSInstance.h"
#include "ZETV4CSInterop.h"
#include "engine/ZETV4CSEngineReset.h"
#include "engine/ZETV4CSInstanceAccess.h"
#include "session/ZETV4CSSessionState.h"
#include "support/Ebcdic037.h"
#include "support/Environment.h"
#include "support/GuardedBuffer.h"
#include "support/SessionLocale.h"
#include "support/SourceTree.h"
#include "tables/ZETV4CSTableFile.h"
#include "tables/ZETV4CSTransTableCache.h"

namespace {

using Conversion = int (*)(int, const char*, int, char*&, int);

struct FieldCase {
  const char* name;
  Conversion conversion;
  int set;
  std::string input;
  int outLength;
};

struct FieldResult {
  int result;
  std::string field;  // the output field and the byte after it
  bool operator==(const FieldResult& other) const { return result == other.result && field == other.field; }
};

// Input and output end at guard pages: the output after the field and the
// byte after it, all that a field conversion writes.
FieldResult Convert(const FieldCase& c) {
  const GuardedBuffer text(c.input);
  const GuardedBuffer field(static_cast<size_t>(c.outLength) + 1);
  if (text.data() == nullptr || field.data() == nullptr) return {-1, "no guarded buffers"};
  char* out = field.data();
  const int result = c.conversion(c.set, text.data(), static_cast<int>(c.input.size()), out, c.outLength);
  return {result, field.contents()};
}

std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string Ebcdic(const std::string& text) {
  const std::vector<unsigned char> bytes = Ebcdic037Of(text);
  return std::string(bytes.begin(), bytes.end());
}

const Conversion kToSession = &ZETV4CSInstance::ConvertV4TextToV5Text;
const Conversion kToLegacy = &ZETV4CSInstance::ConvertV5TextToV4Text;

// Session text of a Japanese (932) session: "部品A-1".
const std::string kJapaneseText = Bytes({0x95, 0x94, 0x95, 0x69}) + "A-1";

std::vector<FieldCase> Cases() {
  return {
      {"EBCDIC-PV-US to legacy", kToLegacy, 20, "PART-0001 STEEL", 20},
      {"EBCDIC-PV-US to session", kToSession, 20, Ebcdic("PART-0001 STEEL"), 20},
      {"IBM-932 to session", kToSession, 33, kJapaneseText, 12},
      {"IBM-932 to legacy", kToLegacy, 33, kJapaneseText, 12},
      {"EBCDIC-KJI to legacy", kToLegacy, 47, kJapaneseText, 12},
      {"EBCDIC-KJI to session", kToSession, 47, Bytes({0x0E, 0x00, 0x00, 0x0F}) + Ebcdic("A-1"), 12},
      {"EUC-KR to session", kToSession, 80, "KR" + Bytes({0xB0, 0xA1}), 8},
      {"EUC-KR to legacy", kToLegacy, 80, "KOREA 1", 8},
      // The national set of EBCDIC-PV, and the partner of EBCDIC-PV-KJI,
      // follow the code page: US and DT differ in brackets and at-sign.
      {"EBCDIC-PV to legacy", kToLegacy, 2, "ITEM[1]@X", 10},
      {"EBCDIC-PV-KJI to session", kToSession, 27, Bytes({0xC9, 0xE3, 0xBA, 0xF1, 0xBB, 0x7C, 0x63, 0xB5}), 10},
  };
}

// Legacy text named by its table file, as UCS-2: files whose result no
// partner or code page changes.
struct UnicodeCase {
  const char* file;
  std::string text;
};

std::u16string ToUnicode(const UnicodeCase& c) {
  ZETUnicodeString result;
  const GuardedBuffer text(c.text + '\0');  // read up to its terminator only
  if (text.data() == nullptr || !ZETV4CSInstance::ConvertV4TextToUnicodeText(c.file, text.data(), result))
    return u"failed";
  return std::u16string(reinterpret_cast<const char16_t*>(result.ConvertToUCChar()),
                        static_cast<size_t>(result.GetLengthInChar()));
}

// Setting indexes 1 and 2 select national code pages 2 (US) and 3 (DT).
constexpr int kSettingIndexes[] = {1, 2};

void UseCodePageSetting(int index) {
  zethost::SetMemoryRepository("Interoperability", {{"Code_page", std::to_string(index)}});
  ZETV4CSInterop::GetDefaultPVCP();
}

class TextConversionThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    zetv4test::SetVariable("ZETReffilesPath", zetv4test::ShippedReffiles());
    ResetReferencePath();
    zetv4test::UseAnsiCodePage("932");
  }
  void TearDown() override {
    ResetAll();
    zetv4test::UnsetVariable("ZETReffilesPath");
  }
  static void ResetAll() {
    ResetEngineLayer();
    zethost::ClearMemoryRepositories();
    zetv4test::UseDefaultLocale();
  }
};

TEST_F(TextConversionThreads, EveryFieldIsOneThatSomeCodePageGives) {
  std::vector<FieldCase> cases = Cases();
  // The double-byte EBCDIC input is what the conversion to legacy text gives.
  UseCodePageSetting(kSettingIndexes[0]);
  const FieldResult kji = Convert(cases[4]);
  ASSERT_EQ(kji.result, 1);
  ASSERT_EQ(static_cast<unsigned char>(kji.field[0]), 0x0E);
  cases[5].input = kji.field.substr(0, 12);

  // What each case gives alone, under each code page.
  std::vector<std::vector<FieldResult>> possible(cases.size());
  for (int index : kSettingIndexes) {
    UseCodePageSetting(index);
    for (size_t k = 0; k < cases.size(); ++k) possible[k].push_back(Convert(cases[k]));
  }
  for (size_t k = 0; k < cases.size(); ++k) {
    EXPECT_EQ(possible[k][0].result, 1) << cases[k].name;
    // Only the code-page-dependent cases differ between the code pages.
    EXPECT_EQ(possible[k][0] == possible[k][1], cases[k].set != 2 && cases[k].set != 27) << cases[k].name;
  }
  EXPECT_EQ(possible[0][0].field.substr(0, 20), Ebcdic("PART-0001 STEEL") + std::string(5, '\x40'));
  EXPECT_EQ(possible[2][0].field.substr(0, 12), kJapaneseText + std::string(5, ' '));

  const UnicodeCase unicodeCases[] = {{"CPPEUS", Ebcdic("PART-0001 STEEL")},
                                      {"CPIA932", Bytes({0x95, 0x94, 0x95, 0x69})}};
  ASSERT_EQ(ToUnicode(unicodeCases[0]), u"PART-0001 STEEL");
  ASSERT_EQ(ToUnicode(unicodeCases[1]), u"部品");

  std::vector<std::atomic<int>> mixed(cases.size());
  std::atomic<int> wrongUnicode{0};
  const auto convertEveryCase = [&](int t) {
    for (int i = 0; i < 150; ++i) {
      for (size_t n = 0; n < cases.size(); ++n) {
        const size_t k = (n + static_cast<size_t>(t)) % cases.size();
        if (!IsOneOf(Convert(cases[k]), possible[k])) ++mixed[k];
      }
      if (ToUnicode(unicodeCases[0]) != u"PART-0001 STEEL" || ToUnicode(unicodeCases[1]) != u"部品") ++wrongUnicode;
    }
  };
  const int changes = WhileChanging([](int round) { UseCodePageSetting(kSettingIndexes[round % 2]); },
                                    [&] { RunTogether(kWorkerThreads, convertEveryCase); });
  EXPECT_GT(changes, 1);
  for (size_t k = 0; k < cases.size(); ++k) EXPECT_EQ(mixed[k].load(), 0) << cases[k].name;
  EXPECT_EQ(wrongUnicode.load(), 0);
}

}  // namespace
