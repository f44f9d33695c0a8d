// The public text conversions on the shipped table files, in real sessions:
// the legacy bytes written agree with a plain reading of the files, and
// session text goes to legacy text and back unchanged wherever the set and
// the session both hold its characters.
#include <string>
#include <vector>

#include "FieldConversionFixture.h"
#include "ShippedTables.h"
#include "ZETV4CSTableDefinition.h"

namespace {

const char kSO = '\x0E', kSI = '\x0F';

class ShippedSets : public FieldConversionTest {
 protected:
  void SetUp() override {
    FieldConversionTest::SetUp();
    UseReffiles(ShippedReffiles());
  }

  // Skips the case when a file it needs is not shipped.
  static bool Shipped(std::initializer_list<const char*> files) {
    for (const char* file : files) {
      if (!std::filesystem::exists(ShippedFile(file))) return false;
    }
    return true;
  }

  static void InSession(const char* codePage) {
    UseSession(codePage);
    ZETV5CSSession::InitSession();
  }
};

#define REQUIRE_SHIPPED(...) \
  if (!Shipped({__VA_ARGS__})) GTEST_SKIP() << "table file not shipped"

// Every character of code page 1252 that IBM037 holds, in fields of 64 bytes.
TEST_F(ShippedSets, EbcdicPvUsRoundTripInSingleByteSession) {
  REQUIRE_SHIPPED("CPPEUS");
  InSession("1252");
  const ReferenceSet set("CPPEUS", "");
  std::string session;
  for (int byte = 0x21; byte <= 0xFF; ++byte) {
    if (byte >= 0x7F && byte < 0xA0) continue;  // not in Latin-1
    session += static_cast<char>(byte);
  }
  for (size_t at = 0; at < session.size(); at += 64) {
    const std::string field = session.substr(at, 64);
    const std::u16string units = UnitsOfSessionText(field);
    std::string expected;
    for (char16_t unit : units) expected += LegacyBytes(set.CodeOf(unit));

    const int length = static_cast<int>(field.size());
    const FieldResult legacy = ToLegacy(20, field, length);
    ASSERT_EQ(legacy.result, 1);
    EXPECT_EQ(legacy.field, expected + "\x40") << ShowBytes(legacy.field);
    const FieldResult back = ToSession(20, legacy.field.substr(0, field.size()), length);
    ASSERT_EQ(back.result, 1);
    EXPECT_EQ(back.field, field + " ");
  }
}

TEST_F(ShippedSets, SingleByteSetsInDoubleByteSession) {
  REQUIRE_SHIPPED("CPPEUS", "CPXI1", "CPIA932S", "CPIE887");
  InSession("932");
  // EBCDIC-PV-US: "Ab", e acute, cent sign; ISO 8859-1: "Caf" and e acute.
  EXPECT_EQ(ToSession(20, "\xC1\x82\x51\x4A", 4).field, "Ab__ ");
  EXPECT_EQ(ToSession(60, "Caf\xE9", 4).field, "Caf_ ");

  // Half-width katakana stay in the Japanese session, whatever set the last
  // keep-katakana question was about; the cent sign does not.
  const std::string katakana932 = "\xB1\xB2\xDF";  // the same bytes in code page 932 and IBM-932-SBCS
  EXPECT_EQ(ToSession(31, katakana932 + "\xA1" "A", 5).field, katakana932 + "\xA1" "A ");
  const ReferenceSet ebcdic887("CPIE887", "");
  const std::string legacyKatakana = LegacyBytes(ebcdic887.CodeOf(0xFF71)) + LegacyBytes(ebcdic887.CodeOf(0xA2));
  ZETV5CSSession::IsKeepKATAKANA(20);
  EXPECT_EQ(ToSession(45, legacyKatakana, 2).field, "\xB1_ ");
  EXPECT_EQ(ZETV5CSSession::GetIsKeepKATAKANA(), 0) << "the session's answers stay as they are";

  // Writing them back: single-byte sets take single-width text in any session.
  EXPECT_EQ(ToLegacy(31, katakana932, 3).field, katakana932 + " ");
  EXPECT_EQ(ToLegacy(45, "\xB1", 1).field, LegacyBytes(ebcdic887.CodeOf(0xFF71)) + "\x40");
}

TEST_F(ShippedSets, Ibm932WithAndWithoutItsPartner) {
  REQUIRE_SHIPPED("CPIA932", "CPIA932S", "CPPAUS");
  InSession("932");
  const ReferenceSet own("CPIA932", "");
  const std::string nihon = LegacyBytes(own.CodeOf(0x65E5)) + LegacyBytes(own.CodeOf(0x672C));
  const std::string nihon932 = SessionTextOf(u"\u65E5\u672C");
  const std::string legacy = "A~" + nihon + "\xB1";

  // By name, the file alone; by set number, with IBM-932-SBCS or the national ASCII set.
  ZETUnicodeString text;
  ASSERT_EQ(ZETV4CSInstance::ConvertV4TextToUnicodeText("CPIA932", legacy.c_str(), text), 1);
  EXPECT_EQ(UnitsOf(text.ConvertToUCChar(), text.GetLengthInChar()), u"A~\u65E5\u672C\uFF71");
  for (int set : {33, 12}) {
    ZETV5CSSession::IsKeepKATAKANA(31);
    const FieldResult read = ToSession(set, legacy, static_cast<int>(legacy.size()));
    ASSERT_EQ(read.result, 1) << set;
    EXPECT_EQ(read.field, "A~" + nihon932 + "\xB1" + " ") << set;
    EXPECT_EQ(ToLegacy(set, nihon932, 4).field, nihon + " ") << set;
    EXPECT_EQ(ToLegacy(set, "A~", 2).field, "A~ ") << set;
  }
}

TEST_F(ShippedSets, Ibm930ShiftBytes) {
  REQUIRE_SHIPPED("CPIE930", "CPIE887");
  InSession("932");
  const ReferenceSet set("CPIE930", "CPIE887");
  const std::string nihon = LegacyBytes(set.CodeOf(0x65E5)) + LegacyBytes(set.CodeOf(0x672C));
  const std::string nihon932 = SessionTextOf(u"\u65E5\u672C");
  const std::string ab = LegacyBytes(set.CodeOf('A')) + LegacyBytes(set.CodeOf('B'));

  const std::string legacy = ab + kSO + nihon + kSI + ab;
  const FieldResult read = ToSession(47, legacy, static_cast<int>(legacy.size()));
  ASSERT_EQ(read.result, 1);
  EXPECT_EQ(read.field, "AB" + nihon932 + "AB" + "   ");

  // Written back in a field with room for the shift bytes, and in one without.
  EXPECT_EQ(ToLegacy(47, nihon932 + "  ", 6).field, kSO + nihon + kSI + "\x40");
  EXPECT_EQ(ToLegacy(47, nihon932, 4).field, kSO + nihon.substr(0, 2) + kSI + "\x40");
  EXPECT_EQ(ToLegacy(47, "AB" + std::string(1, '\0') + nihon932 + "  ", 9).field,
            ab + "\x40" + kSO + nihon + kSI + "\x40");
  // IBM-930 itself has no partner; it shares the cached table of EBCDIC-KJI.
  EXPECT_EQ(ToSession(34, legacy, static_cast<int>(legacy.size())).field, read.field);
}

TEST_F(ShippedSets, EucKrInBothSessions) {
  REQUIRE_SHIPPED("CPEKR", "CPXI646");
  const ReferenceSet set("CPEKR", "CPXI646");
  const std::u16string hangul = u"\uD55C\uAD6D\uC5B4";
  std::string legacy;
  for (char16_t unit : hangul) legacy += LegacyBytes(set.CodeOf(unit));

  InSession("949");
  const std::string hangul949 = SessionTextOf(hangul);
  ASSERT_EQ(hangul949.size(), 6u);
  EXPECT_EQ(ToSession(80, "Seoul " + legacy, 12).field, "Seoul " + hangul949 + " ");
  EXPECT_EQ(ToLegacy(80, hangul949, 6).field, legacy + " ");
  EXPECT_EQ(ToLegacy(80, "Seoul " + hangul949, 12).field, "Seoul " + legacy + " ")
      << "single- and double-byte in one sub-string";

  ResetSessionState();
  InSession("1252");
  EXPECT_EQ(ToLegacy(80, "Seoul 1", 7).field, "Seoul 1 ");
  EXPECT_EQ(ToSession(80, "Seoul " + legacy, 12).field, "Seoul ??? " + std::string(3, ' '));
}

// Real fields read into session text and written back in place, as legacy
// model data are: the legacy bytes come back as they were, letters and
// double-byte characters mixed in one field, with or without padding.
struct RealField {
  const char* what;
  const char* session;
  int set;
  const char* file;
  const char* partner;
  std::u16string text;
  int padding;  // blanks after the text
};

// The field's legacy bytes from a plain reading of the files, each run of
// double-byte codes between shift-out and shift-in in an EBCDIC set.
std::string LegacyField(const ReferenceSet& set, bool shifted, const std::u16string& text, int padding) {
  std::string legacy;
  bool inDoubleByteRun = false;
  for (char16_t unit : text) {
    const unsigned code = set.CodeOf(unit);
    if (shifted && (code > 0xFF) != inDoubleByteRun) {
      legacy += inDoubleByteRun ? kSI : kSO;
      inDoubleByteRun = !inDoubleByteRun;
    }
    legacy += LegacyBytes(code);
  }
  if (inDoubleByteRun) legacy += kSI;
  for (int i = 0; i < padding; ++i) legacy += LegacyBytes(set.CodeOf(u' '));
  return legacy;
}

TEST_F(ShippedSets, RealFieldsWriteBackAsRead) {
  const RealField fields[] = {
      {"Latin, EBCDIC", "1252", 20, "CPPEUS", "", u"Caf\u00E9 \u00DCn\u00EFcode", 2},
      {"Latin, ISO 8859-1", "1252", 60, "CPXI1", "", u"Caf\u00E9", 0},
      {"letters and kanji, IBM-930", "932", 47, "CPIE930", "CPIE887", u"AB\u6F22\u5B57C", 2},
      {"leading blanks, IBM-930", "932", 47, "CPIE930", "CPIE887", u"  \u6F22\u5B57", 0},
      {"blank between kanji, IBM-930", "932", 47, "CPIE930", "CPIE887", u"\u6F22 \u5B57", 3},
      {"half-width katakana, EBCDIC-887", "932", 45, "CPIE887", "", u"\uFF71\uFF72\uFF73 ABC", 1},
      {"letters and kanji, IBM-932", "932", 33, "CPIA932", "CPIA932S", u"ABC\u6F22\u5B57", 2},
      {"letters and kanji, EUC-JP", "932", 83, "CPEJP", "CPXI646", u"AB\u6F22\u5B57", 1},
      {"letters and hangul, IBM-933", "949", 48, "CPIE933", "CPIE881", u"AB \uC11C\uC6B8", 2},
      {"letters and hangul, EUC-KR", "949", 80, "CPEKR", "CPXI646", u"Seoul \uC11C\uC6B8", 2},
      {"letters and hanzi, EUC-CN", "936", 82, "CPECN", "CPXI646", u"AB\u4E2D\u6587", 2},
  };
  for (const RealField& f : fields) {
    if (!Shipped({f.file}) || (*f.partner && !Shipped({f.partner}))) continue;
    ResetAll();
    UseReffiles(ShippedReffiles());
    InSession(f.session);
    ZETV5CSSession::IsKeepKATAKANA(f.set);
    const ReferenceSet set(f.file, f.partner);
    const bool shifted =
        ZETV4CSTableDefinition::GetBaseFromNum(f.set) == 1 && ZETV4CSTableDefinition::GetTypeFromNum(f.set) == 2;
    const std::string legacy = LegacyField(set, shifted, f.text, f.padding);
    const int length = static_cast<int>(legacy.size());

    const FieldResult read = ToSession(f.set, legacy, length);
    ASSERT_EQ(read.result, 1) << f.what;
    EXPECT_EQ(UnitsOfSessionText(read.field.substr(0, static_cast<size_t>(length))).substr(0, f.text.size()), f.text)
        << f.what;
    const FieldResult written = ToLegacy(f.set, read.field.substr(0, static_cast<size_t>(length)), length);
    ASSERT_EQ(written.result, 1) << f.what;
    EXPECT_EQ(written.field.substr(0, static_cast<size_t>(length)), legacy)
        << f.what << ": " << ShowBytes(written.field) << " from " << ShowBytes(legacy);
  }
}

// Every double-byte set both ways: every double-byte character that the set
// and the session's code page both hold, in fields of 24 characters; the
// legacy bytes are those of a plain reading of the files.
struct DoubleByteSet {
  const char* name;
  int set;
  const char* file;
  const char* partner;
  const char* session;
  bool shifted;
};

class ShippedDoubleByteSets : public ShippedSets, public ::testing::WithParamInterface<DoubleByteSet> {};

TEST_P(ShippedDoubleByteSets, RoundTrip) {
  const DoubleByteSet& s = GetParam();
  REQUIRE_SHIPPED(s.file, s.partner);
  InSession(s.session);
  const ReferenceSet set(s.file, s.partner);

  std::vector<char16_t> characters;
  for (const auto& [code, ucs] : set.forward) {
    if (code <= 0xFF || ucs == 0x20 || !set.Holds(ucs) || set.CodeOf(ucs) != code) continue;
    const std::u16string unit(1, static_cast<char16_t>(ucs));
    const std::string session = SessionTextOf(unit);
    if (session.size() == 2 && UnitsOfSessionText(session) == unit) characters.push_back(unit[0]);
  }
  ASSERT_GT(characters.size(), 1000u) << "characters the set and the session share";

  const std::string padding = s.shifted ? "  " : "";
  for (size_t at = 0; at < characters.size(); at += 24) {
    std::u16string units;
    std::string legacy = s.shifted ? std::string(1, kSO) : "";
    for (size_t i = at; i < at + 24 && i < characters.size(); ++i) {
      units += characters[i];
      legacy += LegacyBytes(set.CodeOf(characters[i]));
    }
    if (s.shifted) legacy += kSI;
    const std::string session = SessionTextOf(units) + padding;
    const int length = static_cast<int>(session.size());
    ASSERT_EQ(legacy.size(), session.size());

    const FieldResult written = ToLegacy(s.set, session, length);
    ASSERT_EQ(written.result, 1) << "at " << at;
    ASSERT_EQ(written.field.substr(0, legacy.size()), legacy) << "at " << at;
    const FieldResult read = ToSession(s.set, legacy, length);
    ASSERT_EQ(read.result, 1) << "at " << at;
    ASSERT_EQ(read.field.substr(0, session.size()), session) << "at " << at;
    ZETUnicodeString text;
    ASSERT_EQ(ZETV4CSInstance::ConvertV4TextToUnicodeText(s.file, legacy.c_str(), text), 1);
    ASSERT_EQ(UnitsOf(text.ConvertToUCChar(), text.GetLengthInChar()), units) << "at " << at;
  }

  // Text of the partner's letters reads in the same field as double-byte text.
  std::string mixed = LegacyBytes(set.CodeOf('A')) + LegacyBytes(set.CodeOf('B'));
  if (s.shifted) mixed += kSO;
  for (size_t i = 0; i < 3; ++i) mixed += LegacyBytes(set.CodeOf(characters[i]));
  if (s.shifted) mixed += kSI;
  const std::u16string mixedUnits = u"AB" + std::u16string(characters.begin(), characters.begin() + 3);
  const FieldResult read = ToSession(s.set, mixed, static_cast<int>(mixed.size()));
  ASSERT_EQ(read.result, 1);
  EXPECT_EQ(read.field.substr(0, 8), SessionTextOf(mixedUnits));
}

INSTANTIATE_TEST_SUITE_P(Sets, ShippedDoubleByteSets,
                         ::testing::Values(DoubleByteSet{"IBM932", 33, "CPIA932", "CPIA932S", "932", false},
                                           DoubleByteSet{"EBCDICKJI", 47, "CPIE930", "CPIE887", "932", true},
                                           DoubleByteSet{"EBCDICHGL", 48, "CPIE933", "CPIE881", "949", true},
                                           DoubleByteSet{"EUCKR", 80, "CPEKR", "CPXI646", "949", false},
                                           DoubleByteSet{"EUCJP", 83, "CPEJP", "CPXI646", "932", false},
                                           DoubleByteSet{"EUCCN", 82, "CPECN", "CPXI646", "936", false},
                                           DoubleByteSet{"EUCTW", 81, "CPETW", "CPXI646", "936", false}),
                         [](const ::testing::TestParamInfo<DoubleByteSet>& info) { return info.param.name; });

}  // namespace
