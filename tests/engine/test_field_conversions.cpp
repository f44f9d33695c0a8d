// The public text conversions on small table files: sub-strings at their
// byte positions, blank fills, failures and what they leave, the session's
// restrictions, shift bytes, and whole characters only. Every field is
// converted into a buffer of outLength + 1 bytes that ends at a guard page
// (FieldConversionFixture.h), so each case also shows that nothing is
// written past the byte after the field.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FieldConversionFixture.h"
#include "support/TemporaryDirectory.h"

namespace {

using Lines = std::vector<std::pair<unsigned, unsigned>>;

// Extra pairs go after the identity lines, so a code may occur twice, as 0x23 does for CPPAUK. The
// cases that read "#" back as 0xA3 rely on the later line winning, so keep the append at the end.
Lines Ascii(Lines extra = {}) {
  Lines lines;
  for (unsigned code = 0x20; code <= 0x7E; ++code) lines.push_back({code, code});
  lines.insert(lines.end(), extra.begin(), extra.end());
  return lines;
}

// EBCDIC letters lie in three separate ranges: 0xC1 to 0xC9 for A to I, 0xD1 to 0xD9 for J to R,
// and 0xE2 to 0xE9 for S to Z, hence the shorter second loop. Digits and lower-case letters have
// no line here, so a case that needs them must pass them as extras.
Lines Ebcdic(Lines extra = {}) {
  Lines lines = {{0x40, 0x20}, {0x4B, '.'}, {0x6D, '_'}};
  for (unsigned i = 0; i < 9; ++i) {
    lines.push_back({0xC1 + i, 'A' + i});
    lines.push_back({0xD1 + i, 'J' + i});
  }
  for (unsigned i = 0; i < 8; ++i) lines.push_back({0xE2 + i, 'S' + i});
  lines.insert(lines.end(), extra.begin(), extra.end());
  return lines;
}

// Session text in code page 932 of the hiragana A, I, U.
const std::string kA932 = "\x82\xA0", kI932 = "\x82\xA2", kU932 = "\x82\xA4";
// Their codes in the EBCDIC double-byte fixture set.
const std::string kAE = "\x44\x81", kIE = "\x44\x82", kUE = "\x44\x83";
// Shift-out starts double-byte text and shift-in returns to single bytes. Each takes one byte of a
// legacy field but none of session text, which is why the two lengths differ in the cases below.
const std::string kSO = "\x0E", kSI = "\x0F";

class FieldConversions : public FieldConversionTest {
 protected:
  // A field conversion's case: the field given and what comes back.
  struct FieldCase {
    const char* what;
    int set;
    std::string input;
    // The converted field holds one byte more than this: a length of 6 expects 7 bytes, the last
    // one a blank after a successful conversion.
    int outLength;
    int result;
    std::string field;
  };
  using Conversion = FieldResult (*)(int, const std::string&, int, char);

  // N is deduced from the array, so a case can be added without keeping a count. The conversion
  // comes in as a plain function pointer, so it has to be a static member.
  template <size_t N>
  static void ExpectFields(Conversion convert, const FieldCase (&cases)[N]) {
    for (const FieldCase& c : cases) {
      // The output starts out filled with 'x', so an 'x' in an expected field marks a byte that
      // the conversion must leave untouched.
      const FieldResult converted = convert(c.set, c.input, c.outLength, 'x');
      EXPECT_EQ(converted.result, c.result) << c.what;
      EXPECT_EQ(converted.field, c.field) << c.what << ": " << ShowBytes(converted.field);
    }
  }

  void SetUp() override {
    FieldConversionTest::SetUp();
    // A fatal assertion, because with an empty path the table files would be written relative to
    // the working directory.
    ASSERT_FALSE(directory_.path().empty());
    root_ = directory_.path();
    Write("CPPAUS", Ascii());                                         // 5, and 1 by default
    Write("CPPAUK", Ascii({{0x23, 0xA3}}));                           // 6, and 1 for the UK
    Write("CPXI1", Ascii({{0xE9, 0xE9}, {0xC0, 0xC0}}));              // 60
    Write("CPPAJP", Ascii({{0x5C, 0xA5}, {0xB1, 0xFF71}, {0xB2, 0xFF72}}));  // 10
    Write("CPIA932S", Ascii({{0x5C, 0xA5}, {0xB1, 0xFF71}}));         // 31, partner of 33
    // 33 and 12. U+00A2 and U+FF71 have double-byte codes here only for the cases below.
    Write("CPIA932", {{0x8140, 0x3000}, {0x82A0, 0x3042}, {0x82A2, 0x3044}, {0x82A4, 0x3046},
                      {0x8151, 0xFF3F}, {0x8191, 0xA2}, {0x8392, 0xFF71}});
    Write("CPPEUS", Ebcdic({{0x51, 0xE9}}));                          // 20, and 2 by default
    Write("CPPEUK", Ebcdic({{0x5B, 0xA3}}));                          // 21, and 2 for the UK
    // 27, with the national EBCDIC set as partner.
    Write("CPIE930", {{0x4040, 0x3000}, {0x4481, 0x3042}, {0x4482, 0x3044}, {0x4483, 0x3046}, {0x426D, 0xFF3F}});
    // The table files are written before the engine is pointed at their directory, and the tests
    // start from a single-byte 1252 session unless they choose another.
    UseReffiles(root_.string());
    UseSession("1252");
  }

  void Write(const std::string& name, const Lines& lines) { WriteTableFile(root_.string(), name, TableFileText(lines)); }

  TemporaryDirectory directory_;
  std::filesystem::path root_;
};

// A literal such as "AB\0CD" would end at its first 0 byte when turned into a std::string, so 0
// bytes are joined on from a counted string.
std::string Z(size_t count = 1) { return std::string(count, '\0'); }

// ---- legacy text named by its file, into a Unicode string

TEST_F(FieldConversions, UnicodeTextFromATableFile) {
  // The old content makes it visible whether the call replaces the string or leaves it alone.
  ZETUnicodeString result("left over");
  EXPECT_EQ(ZETV4CSInstance::ConvertV4TextToUnicodeText("CPPEUS", "\xC8\xC9\x40\xC1\x4B", result), 1);
  EXPECT_EQ(UnitsOf(result.ConvertToUCChar(), result.GetLengthInChar()), u"HI A.");

  // Shift bytes in a single-byte EBCDIC text: nothing, and an empty string.
  result = "left over";
  // The letter before the shift byte is dropped too. The field conversions differ: they keep the
  // sub-strings finished before a failure.
  EXPECT_EQ(ZETV4CSInstance::ConvertV4TextToUnicodeText("CPPEUS", "\xC1\x0E", result), 0);
  EXPECT_EQ(result.GetLengthInChar(), 0);

  // A double-byte file read by name has no partner: its single bytes are LOW LINE.
  EXPECT_EQ(ZETV4CSInstance::ConvertV4TextToUnicodeText("CPIE930", "\xC1\x0E\x44\x81\x0F", result), 1);
  EXPECT_EQ(UnitsOf(result.ConvertToUCChar(), result.GetLengthInChar()), u"_\u3042");
}

// The text is read up to its terminator and not one byte further: here the
// terminator is the last byte before a guard page.
TEST_F(FieldConversions, UnicodeTextReadsUpToItsTerminatorOnly) {
  struct Case {
    const char* what;
    const char* file;
    std::string text;
    std::u16string units;
  };
  const Case cases[] = {
      {"single-byte file", "CPPEUS", "\xC8\xC9", u"HI"},
      {"double-byte file", "CPIA932", "\x82\xA0\x82\xA2", u"\u3042\u3044"},
      {"double-byte file, lead byte last", "CPIA932", "\x82\xA0\x82", u"\u3042_"},
      {"shifted file, shift-out last", "CPIE930", "\x0E\x44\x81\x0E", u""},
  };
  for (const Case& c : cases) {
    const GuardedBuffer text(c.text + Z());
    ASSERT_NE(text.data(), nullptr);
    ZETUnicodeString result;
    const int converted = ZETV4CSInstance::ConvertV4TextToUnicodeText(c.file, text.data(), result);
    if (c.units.empty()) {
      EXPECT_EQ(converted, 0) << c.what;
    } else {
      EXPECT_EQ(converted, 1) << c.what;
      EXPECT_EQ(UnitsOf(result.ConvertToUCChar(), result.GetLengthInChar()), c.units) << c.what;
    }
  }
}

TEST_F(FieldConversions, UnicodeTextRefusals) {
  struct Refusal {
    const char* what;
    const char* file;
    const char* text;
    int result;
  };
  // Only the empty text counts as success. The name with a trailing blank shows that names are
  // matched exactly, without trimming.
  for (const Refusal& r : {Refusal{"empty text", "CPPAUS", "", 1}, Refusal{"null text", "CPPAUS", nullptr, 0},
                           Refusal{"null file", nullptr, "A", 0}, Refusal{"file not catalogued", "CPPAUS ", "A", 0},
                           Refusal{"file not found", "CPIA850", "A", 0}}) {
    ZETUnicodeString result("left over");
    EXPECT_EQ(ZETV4CSInstance::ConvertV4TextToUnicodeText(r.file, r.text, result), r.result) << r.what;
    EXPECT_EQ(result.GetLengthInChar(), 0) << r.what;
  }
  // The count is read after the whole loop, so it covers the refused calls as well as the empty
  // text.
  EXPECT_EQ(ZETV4CSTransTableCacheState.count, 0) << "an empty text loads no table";
}

// ---- legacy field into session text

TEST_F(FieldConversions, SessionFieldLayout) {
  // Each sub-string keeps its input offset and the gaps become blanks: in "AB", two 0 bytes, "CD",
  // the second part stays at byte 4. With an output length of 3, a "CD" that starts at byte 3
  // falls outside and is dropped. Failures differ: a known set whose table can't be had blanks the
  // field, while an unknown set or an empty input leaves the 'x' bytes.
  const FieldCase cases[] = {
      {"sub-strings at their offsets", 5, "AB" + Z(2) + "CD", 6, 1, "AB  CD "},
      {"leading 0 bytes", 5, Z(2) + "AB", 4, 1, "  AB "},
      {"only 0 bytes", 5, Z(4), 4, 1, "     "},
      {"longer output field", 5, "AB", 5, 1, "AB    "},
      {"shorter output field", 5, "AB" + Z() + "CD", 3, 1, "AB  "},
      {"shorter output field, cut text", 5, "ABCD", 2, 1, "AB "},
      {"EBCDIC set", 20, "\xC1\x40\xC2\x51", 4, 1, "A B\xE9 "},
      {"ASCII-PV is the US set by default", 1, "#", 1, 1, "# "},
      {"EBCDIC-PV is the US set by default", 2, "\xC1", 1, 1, "A "},
      {"engine failure keeps what came before", 20, "\xC1" + Z() + "\xC2\x0E", 4, 0, "A    "},
      {"set without table", 120, "AB", 2, 0, "   "},
      {"table file missing", 30, "AB", 2, 0, "   "},
      {"unknown set writes nothing", 4, "AB", 2, 0, "xxx"},
      {"empty input writes nothing", 5, "", 2, 0, "xxx"},
  };
  ExpectFields(&FieldConversions::ToSession, cases);
}

// The conversions pass their tables and flags to the kernels: the engine's
// statics keep their values at load, whatever is converted.
TEST_F(FieldConversions, StaticsKeepTheirValuesAtLoad) {
  UseSession("932");
  EXPECT_EQ(ToSession(33, "A\x82\xA0", 3).result, 1);
  EXPECT_EQ(ToLegacy(20, "AB", 2).result, 1);
  ZETUnicodeString text;
  EXPECT_EQ(ZETV4CSInstance::ConvertV4TextToUnicodeText("CPIA932", "A", text), 1);
  EXPECT_EQ(Engine::TransTable(), nullptr);
  EXPECT_EQ(Engine::TransTableInvers(), nullptr);
  EXPECT_EQ(Engine::TransTableSize(), 0);
  EXPECT_EQ(Engine::TransTableRank(), 0);
  // This value and the next are not zero at load, so code that merely cleared the statics after
  // use would fail here.
  EXPECT_EQ(Engine::V4CSSRCNByteMax(), 1);
  EXPECT_EQ(Engine::V4CSSRCBaseCoding(), 4);
  EXPECT_EQ(Engine::ISO646Only(), 0);
  EXPECT_EQ(Engine::V4CSKeepKATAKANA(), 0);
  EXPECT_EQ(Engine::NODBCS(), 0);
}

TEST_F(FieldConversions, GenericSetsFollowTheNationalCodePage) {
  UseCodePageSetting(7);  // UK
  EXPECT_EQ(ToSession(1, "#", 1).field, "\xA3 ");
  EXPECT_EQ(ToSession(2, "\x5B", 1).field, "\xA3 ");
  // The way back uses the same national table: 0xA3 is U+00A3 in the 1252 session, which the UK
  // set holds at 0x23. The set also decides the blank, 0x20 here and 0x40 for the EBCDIC set
  // below.
  EXPECT_EQ(ToLegacy(1, "\xA3", 1).field, "# ");
  EXPECT_EQ(ToLegacy(2, "\xA3", 1).field, "\x5B\x40");
}

TEST_F(FieldConversions, DoubleByteSessionRestrictsSingleBytes) {
  struct Case {
    const char* what;
    const char* session;
    int keepKatakanaAsked;  // the set last asked about, 0 for none
    int set;
    std::string input;
    std::string field;
  };
  // In a double-byte session a single byte may only give a character up to 0x7E, or half-width
  // katakana where that is kept. So 0xB1 survives in set 10, but 0x5C, which that table maps to
  // U+00A5, becomes LOW LINE. The literals are split before "A" because a hex escape would
  // otherwise take that letter as another digit.
  const Case cases[] = {
      {"accented letters, single-byte session", "1252", 0, 60, "Caf\xE9", "Caf\xE9 "},
      {"accented letters, double-byte session", "932", 0, 60, "Caf\xE9\xC0", "Caf__ "},
      {"katakana kept for a Japanese set", "932", 10, 10, "\xB1\x5C" "A", "\xB1_A "},
      {"katakana kept whatever set was asked about last", "932", 60, 10, "\xB1\x5C" "A", "\xB1_A "},
      {"katakana kept for a double-byte set", "932", 0, 33, "\xB1\x82\xA0", "\xB1" + kA932 + " "},
      {"no katakana in a Korean session", "949", 10, 10, "\xB1" "A", "_A "},
      {"double-byte codes are never restricted", "932", 0, 33, "A\x82\xA0", "A" + kA932 + " "},
      {"shifted double-byte text", "932", 0, 27, kSO + kAE + kIE + kSI + "\xC1", kA932 + kI932 + "A   "},
  };
  for (const Case& c : cases) {
    // Session and table state outlives a conversion, so each case starts from a full reset and
    // then repeats the directory and session set-up that the reset undid.
    ResetAll();
    UseReffiles(root_.string());
    UseSession(c.session);
    ZETV5CSSession::InitSession();
    // The answer is ignored. The question is asked only for what it might leave behind, which must
    // not change the conversion that follows.
    if (c.keepKatakanaAsked != 0) ZETV5CSSession::IsKeepKATAKANA(c.keepKatakanaAsked);
    const FieldResult converted = ToSession(c.set, c.input, static_cast<int>(c.input.size()));
    EXPECT_EQ(converted.result, 1) << c.what;
    EXPECT_EQ(converted.field, c.field) << c.what << ": " << ShowBytes(converted.field);
  }
}

TEST_F(FieldConversions, SessionTextCutKeepsWholeCharacters) {
  UseSession("932");
  const std::string shifted = kSO + kAE + kIE + kSI;  // 4 bytes of session text
  // The third byte could hold only half of the second character, so it becomes a blank. With room
  // for one byte, not even the first character fits and the field is all blanks.
  EXPECT_EQ(ToSession(27, shifted, 3).field, kA932 + "  ");
  EXPECT_EQ(ToSession(27, shifted, 1).field, "  ");
  EXPECT_EQ(ToSession(27, shifted + Z() + "\xC1", 5).field, kA932 + kI932 + "  ");
  EXPECT_EQ(ToSession(33, "\x82\xA0\x82\xA2" "A", 3).field, kA932 + "  ");
}

// Both field conversions blank the byte after the field, as the legacy
// engine always has: a field of length 0 still gets its one byte, and a
// negative length none. The guard page after that byte catches any more.
TEST_F(FieldConversions, TheByteAfterTheFieldIsBlanked) {
  const FieldCase toSession[] = {
      {"single-byte set, no room", 5, "AB", 0, 1, " "},
      {"single-byte set, no room for any text", 5, "AB", -1, 1, ""},
      {"table file missing still blanks", 30, "AB", 0, 0, " "},
      {"EBCDIC set, field filled", 20, "\xC1\xC2", 2, 1, "AB "},
  };
  ExpectFields(&FieldConversions::ToSession, toSession);
  const FieldCase toLegacy[] = {
      {"single-byte set, no room", 5, "AB", 0, 1, " "},
      {"single-byte set, no room for any text", 5, "AB", -1, 1, ""},
      {"EBCDIC set, field filled", 20, "AB", 2, 1, "\xC1\xC2\x40"},
  };
  ExpectFields(&FieldConversions::ToLegacy, toLegacy);

  UseSession("932");
  const FieldCase doubleByteToSession[] = {
      {"table-decided set, field filled", 33, "\x82\xA0\x82\xA2", 4, 1, kA932 + kI932 + " "},
      {"shifted set, field filled", 27, kSO + kAE + kIE + kSI, 4, 1, kA932 + kI932 + " "},
  };
  ExpectFields(&FieldConversions::ToSession, doubleByteToSession);
  const FieldCase doubleByteToLegacy[] = {
      {"table-decided set, field filled", 33, kA932 + kI932, 4, 1, kA932 + kI932 + " "},
      {"shifted set, field filled", 27, kA932 + kI932 + "  ", 6, 1, kSO + kAE + kIE + kSI + "\x40"},
      {"shifted set, no room", 27, kA932, 0, 1, "\x40"},
  };
  ExpectFields(&FieldConversions::ToLegacy, doubleByteToLegacy);
}

// ---- session text into a legacy field

TEST_F(FieldConversions, LegacyFieldLayout) {
  // Unlike the way into session text, leading 0 bytes are skipped rather than blanked, so "xxAB  "
  // keeps its first two bytes, and a failed conversion leaves the field as it was. Blanks are the
  // set's own, 0x40 in set 20.
  const FieldCase cases[] = {
      {"sub-strings at their offsets", 5, "AB" + Z(2) + "CD", 6, 1, "AB  CD "},
      {"leading 0 bytes are never written", 5, Z(2) + "AB", 5, 1, "xxAB  "},
      {"only 0 bytes leave the field", 5, Z(3), 3, 1, "xxxx"},
      {"EBCDIC blanks", 20, "A" + Z() + "B", 5, 1, "\xC1\x40\xC2\x40\x40\x40"},
      {"a character the set lacks", 5, "A\x80", 2, 1, "A_ "},
      {"shorter output field", 5, "AB" + Z() + "CD", 3, 1, "AB  "},
      {"shorter output field, cut text", 5, "ABCD", 2, 1, "AB "},
      {"trailing blanks are padding", 20, "AB  ", 4, 1, "\xC1\xC2\x40\x40\x40"},
      {"only blanks", 20, "  " + Z() + "A", 4, 1, "\x40\x40\x40\xC1\x40"},
      {"set without table", 120, "AB", 2, 0, "xxx"},
      {"table file missing", 30, "AB", 2, 0, "xxx"},
      {"unknown set", 4, "AB", 2, 0, "xxx"},
  };
  ExpectFields(&FieldConversions::ToLegacy, cases);
}

TEST_F(FieldConversions, DoubleByteSetInSingleByteSession) {
  // Single-byte codes only: the character with a double-byte code becomes LOW LINE.
  const FieldResult converted = ToLegacy(33, "A\xA2" "B", 3);
  EXPECT_EQ(converted.result, 1);
  EXPECT_EQ(converted.field, "A_B ");
}

TEST_F(FieldConversions, DoubleByteSessionResults) {
  UseSession("932");
  const std::string e = "\x40";
  // A sub-string may use only its own span, trailing blanks included, and not the 0 byte after it.
  // Three double-byte characters need 1 + 6 + 1 = 8 bytes with their shift bytes, so a span of 7
  // keeps two, in 6 bytes, and pads the rest. Two characters and two blanks fit exactly, as the
  // shift bytes take the place of the padding. Once a run is cut, the text after it is dropped
  // even if a byte is left, as with the final "B" after a shortened run.
  const FieldCase cases[] = {
      {"shifted result that does not fit loses whole characters", 27, kA932 + kI932 + kU932, 6, 1,
       kSO + kAE + kIE + kSI + e},
      {"odd room keeps whole characters and a blank", 27, kA932 + kI932 + kU932 + Z(), 7, 1,
       kSO + kAE + kIE + kSI + e + e},
      {"odd room of a table-decided set", 33, kA932 + kI932 + Z(), 5, 1, kA932 + kI932 + "  "},
      {"padded shifted result keeps every character", 27, kA932 + kI932 + "  ", 6, 1, kSO + kAE + kIE + kSI + e},
      {"padding stays inside the span", 27, kA932 + kI932 + "    ", 8, 1, kSO + kAE + kIE + kSI + e + e + e},
      {"span for one shift byte less", 27, kA932 + kI932 + kU932 + " " + Z(), 8, 1,
       kSO + kAE + kIE + kSI + e + e + e},
      {"a span too small for any character", 27, kA932 + Z(2), 4, 1, kSO + kSI + e + e + e},
      {"table-decided result", 33, kA932 + kI932, 4, 1, kA932 + kI932 + " "},
      // Characters of both widths in one sub-string, written run by run.
      {"letter then double-byte character", 33, "A" + kA932, 3, 1, "A" + kA932 + " "},
      {"blank between double-byte characters", 33, kA932 + " " + kI932, 5, 1, kA932 + " " + kI932 + " "},
      {"a later sub-string of both widths", 33, "AB" + Z() + "A" + kA932, 6, 1, "AB A" + kA932 + " "},
      {"runs of a table-decided set cut at the span", 33, "A" + kA932 + kI932, 4, 1, "A" + kA932 + "  "},
      {"each shifted run between its own shift bytes", 27, "A" + kA932 + kI932 + "B  ", 8, 1,
       "\xC1" + kSO + kAE + kIE + kSI + "\xC2" + e},
      {"leading blanks before double-byte characters", 27, "  " + kA932 + "  ", 6, 1, e + e + kSO + kAE + kSI + e},
      {"a character without a code goes with the run it follows", 27, kA932 + "\x88\x9F" "A  ", 7, 1,
       kSO + kAE + "\x42\x6D" + kSI + "\xC1" + e},
      {"a leading character without a code goes with the first run", 27, "\x88\x9F" "A" + kA932 + "  ", 7, 1,
       "\x6D\xC1" + kSO + kAE + kSI + e + e},
      {"a run that does not fit ends the sub-string", 27, "A" + kA932 + kI932 + "B", 6, 1,
       "\xC1" + kSO + kAE + kSI + e + e},
      {"table-decided result cut at its span", 12, "\xB1\xB1\xB1" + Z(), 4, 1, "\x83\x92   "},
      {"single-byte set", 60, kA932 + "A", 3, 1, "_A  "},
  };
  ExpectFields(&FieldConversions::ToLegacy, cases);
}

// A padded field of an EBCDIC double-byte set, read and written back in place.
TEST_F(FieldConversions, PaddedDoubleByteFieldWritesBackAsRead) {
  UseSession("932");
  // Six bytes of shifted text and two blanks. Reading removes the shift bytes and gives 4 bytes of
  // text with 4 blanks, which is just the room that writing needs to put them back.
  const std::string legacy = kSO + kAE + kIE + kSI + "\x40\x40";
  const FieldResult read = ToSession(27, legacy, 8);
  ASSERT_EQ(read.result, 1);
  EXPECT_EQ(read.field, kA932 + kI932 + "     ");
  // Only the first 8 bytes go back, because the field returned has one more blank at its end that
  // is not part of the data.
  const FieldResult written = ToLegacy(27, read.field.substr(0, 8), 8);
  ASSERT_EQ(written.result, 1);
  EXPECT_EQ(written.field.substr(0, 8), legacy);
  // The same with a field of odd length.
  const std::string odd = legacy + "\x40";
  // Nine bytes read as 4 of text and 5 blanks. The written text again takes 6 bytes, and the odd
  // byte left over must come back as a blank.
  const FieldResult oddRead = ToSession(27, odd, 9);
  ASSERT_EQ(oddRead.result, 1);
  const FieldResult oddWritten = ToLegacy(27, oddRead.field.substr(0, 9), 9);
  ASSERT_EQ(oddWritten.result, 1);
  EXPECT_EQ(oddWritten.field.substr(0, 9), odd);
}

}  // namespace
