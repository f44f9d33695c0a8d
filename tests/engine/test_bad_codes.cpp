// Codes that a shipped double-byte table cannot convert, in Shift-JIS and EUC
// text: each costs exactly one LOW LINE, and the text after it comes through
// intact, by set number and by table file name.
#include <string>

#include "FieldConversionFixture.h"
#include "ShippedTables.h"
#include "ZETFoundation.h"
#include "engine/ZETV4CSLastSubstitutions.h"
#include "support/TableFileWriting.h"
#include "support/TemporaryDirectory.h"

namespace {

class BadCodes : public FieldConversionTest {
 protected:
  void SetUp() override {
    FieldConversionTest::SetUp();
    UseReffiles(ShippedReffiles());
  }
};

struct BadCode {
  const char* what;
  int set;
  const char* session;  // a code page that holds the characters around the bad code
  std::string legacy;
  std::u16string units;  // what the text reads as
  size_t substituted;
};

// 亜 (U+4E9C) is 0x889F in Shift-JIS and 0xB0A1 in EUC-JP; 가 (U+AC00) and
// 啊 (U+554A) are 0xB0A1 in EUC-KR and EUC-CN; 一 (U+4E00) is 0xC4A1 in EUC-TW.
const BadCode kBadCodes[] = {
    {"Shift-JIS code without a character", 33, "932", "\x85\x9F\x88\x9F" "ABC", u"_\u4E9CABC", 1},
    {"Shift-JIS lead byte before a byte that trails nothing", 33, "932", "\x88\x39\x88\x9F", u"_9\u4E9C", 1},
    {"Shift-JIS lead byte last", 12, "932", "AB\x88", u"AB_", 1},
    {"EUC-JP code without a character", 83, "932", "\xAA\xA1\xB0\xA1" "A", u"_\u4E9CA", 1},
    {"EUC-JP JIS X 0212 code", 83, "932", "\x8F\xB0\xA1\xB0\xA1" "A", u"_\u4E9CA", 1},
    {"EUC-JP SS3 without its code", 83, "932", "\x8F" "A\xB0\xA1", u"_A\u4E9C", 1},
    {"EUC-JP half-width katakana", 83, "932", "\x8E\xB1\xB0\xA1", u"\uFF71\u4E9C", 0},
    {"EUC-JP SS2 before a code byte that is no katakana: one code", 83, "932", "\x8E\xF0" "A", u"_A", 1},
    {"EUC-JP SS2 before a byte that is no code byte", 83, "932", "\x8E" "AB", u"_AB", 1},
    {"EUC-KR code without a character", 80, "949", "\xA2\xF0\xB0\xA1", u"_\uAC00", 1},
    {"EUC-CN code without a character", 82, "936", "\xAA\xA1\xB0\xA1" "A", u"_\u554AA", 1},
    // 0x8F is no single shift in EUC-CN: one substitute, and the codes after it read as themselves.
    {"EUC-CN stray 0x8F", 82, "936", "\x8F\xA1\xA1\xB0\xA1", u"_\u3000\u554A", 1},
    {"EUC-TW plane 2 code", 81, "950", "\x8E\xA2\xA1\xA1\xC4\xA1", u"_\u4E00", 1},
    {"EUC-TW plane 1 four-byte form", 81, "950", "\x8E\xA1\xC4\xA1" "A", u"\u4E00A", 0},
    {"EUC-TW SS2 alone", 15, "950", "\x8E" "A\xC4\xA1", u"_A\u4E00", 1},
    {"EUC-TW SS2 with a plane beyond 16", 81, "950", "\x8E\xB1" "A\xC4\xA1", u"__A\u4E00", 2},
};

TEST_F(BadCodes, OneStandInAndTheTextAfterItIntact) {
  for (const BadCode& c : kBadCodes) {
    ResetAll();
    UseReffiles(ShippedReffiles());
    UseSession(c.session);
    ZETV5CSSession::InitSession();
    const int length = static_cast<int>(c.legacy.size());
    const FieldResult read = ToSession(c.set, c.legacy, length);
    ASSERT_EQ(read.result, 1) << c.what;
    std::string expected = SessionTextOf(c.units);
    expected.resize(static_cast<size_t>(length) + 1, ' ');
    EXPECT_EQ(read.field, expected) << c.what << ": " << ShowBytes(read.field);
    EXPECT_EQ(zetv4::LastSubstitutions(), c.substituted) << c.what;
  }
}

TEST_F(BadCodes, ByTableFileName) {
  struct Case {
    const char* what;
    const char* file;
    std::string legacy;
    std::u16string units;
  };
  const Case cases[] = {
      {"Shift-JIS", "CPIA932", "\x85\x9F\x88\x9F" "ABC", u"_\u4E9CABC"},
      {"EUC-JP", "CPEJP", "\x8F\xB0\xA1\xB0\xA1", u"_\u4E9C"},
      {"EUC-TW", "CPETW", "\x8E\xA3\xA1\xA1\xC4\xA1", u"_\u4E00"},
      // The file gives 0x8F a character of its own (a C1 control), so it is no single shift.
      {"EUC-KR file's own 0x8F", "CPEKR", "\x8F\xB0\xA1", u"\u008F\uAC00"},
      // 0x8F is a single shift of EUC-JP alone: a stray one in EUC-CN and
      // EUC-TW is one substitute, and the code after it reads as itself (as
      // glibc, ICU and Python read it); EUC-JP's SS3 code is one substitute.
      {"EUC-CN stray 0x8F", "CPECN", "A\x8F\xA1\xA1" "B", u"A_\u3000B"},
      {"EUC-TW stray 0x8F", "CPETW", "A\x8F\xA1\xA1" "B", u"A_\u3000B"},
      {"EUC-JP SS3 code", "CPEJP", "A\x8F\xA1\xA1" "B", u"A_B"},
      // 0x8E: EUC-JP's and EUC-TW's SS2; EUC-CN's a byte without a character.
      {"EUC-CN stray 0x8E", "CPECN", "A\x8E\xA1\xA1" "B", u"A_\u3000B"},
  };
  for (const Case& c : cases) {
    ZETUnicodeString text;
    ASSERT_EQ(ZETV4CSInstance::ConvertV4TextToUnicodeText(c.file, c.legacy.c_str(), text), 1) << c.what;
    EXPECT_EQ(UnitsOf(text.ConvertToUCChar(), text.GetLengthInChar()), c.units) << c.what;
  }
}

// A double-byte file the catalogue does not describe (CPIA938 ships with no
// definition) takes its lead and trail bytes from its own codes: 0x81 and
// 0x82 lead, 0x40 and 0x41 trail.
TEST_F(BadCodes, LeadAndTrailBytesFromTheTable) {
  TemporaryDirectory root;
  TableLines lines;
  for (unsigned code = 0x20; code < 0x7F; ++code) lines.push_back({code, code});
  lines.push_back({0x8140, 0x3000});
  lines.push_back({0x8241, 0x4E00});
  WriteTableFile(root.path(), "CPIA938", TableFileText(lines));
  UseReffiles(root.path());
  struct Case {
    const char* what;
    std::string legacy;
    std::u16string units;
  };
  const Case cases[] = {
      {"pairs", "\x81\x40\x82\x41" "A", u"\u3000\u4E00A"},
      {"a code without a character", "\x81\x41\x82\x41", u"_\u4E00"},
      {"a lead byte before a byte that trails nothing", "\x82" "B\x81\x40", u"_B\u3000"},
      {"a byte that leads nothing", "\x83\x40", u"_@"},
  };
  for (int round = 0; round < 2; ++round) {  // derived once, then remembered
    for (const Case& c : cases) {
      ZETUnicodeString text;
      ASSERT_EQ(ZETV4CSInstance::ConvertV4TextToUnicodeText("CPIA938", c.legacy.c_str(), text), 1) << c.what;
      EXPECT_EQ(UnitsOf(text.ConvertToUCChar(), text.GetLengthInChar()), c.units) << c.what;
    }
  }
}

}  // namespace
