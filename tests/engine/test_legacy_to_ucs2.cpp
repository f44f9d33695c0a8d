// Legacy text to UCS-2 along the four byte structures, on small tables held
// in memory; the helpers for shift bytes, buffer growth and sub-strings.
#include <cstring>
#include <random>
#include <vector>

#include "EngineTables.h"

namespace {

// Single-byte codes: identity, except a few codes that show the rules.
std::vector<unsigned short> SingleByteTable() {
  // The index is the legacy code and the entry its UCS-2 value. 0x005F for an unmapped code still
  // converts, to a low line, while 0xFFFE makes the whole conversion fail.
  std::vector<unsigned short> table(256);
  for (int code = 0; code < 256; ++code) table[code] = static_cast<unsigned short>(code);
  table[0xA5] = 0x00E9;  // e acute: restricted by ISO 646
  table[0xB1] = 0xFF71;  // half-width katakana A
  table[0xDF] = 0xFF9F;  // last half-width katakana
  table[0xA0] = 0xFF60;  // just before the katakana range
  table[0xFC] = 0x005F;  // unmapped
  table[0xFD] = 0xFFFE;  // must not occur
  return table;
}

// Double-byte codes on top of the single-byte codes; every other pair unmapped.
std::vector<unsigned short> DoubleByteTable() {
  // A pair is looked up as lead byte times 256 plus trail byte. Where that entry is 0x005F, the
  // first byte is read alone: "AB" looks up 0x4142, finds no character, and gives A and then B.
  std::vector<unsigned short> table(65536, 0x005F);
  const std::vector<unsigned short> single = SingleByteTable();
  // Codes below 256 are the single bytes, so one table serves both lookups.
  for (int code = 0; code < 256; ++code) table[code] = single[code];
  table[0x82A0] = 0x3042;  // hiragana A
  table[0x8260] = 0xFF21;  // fullwidth A: above 0x7E, yet never restricted
  table[0x4481] = 0x4E00;
  table[0x4482] = 0x4E01;
  table[0x8FFF] = 0xFFFE;
  table[0x4A0F] = 0x3000;  // a trail byte 0x0F is no shift-in
  return table;
}

// The engine settings of one case, which Use copies into the engine. With base 1, shift bytes are
// errors when byteMax is 1 and switch between single-byte and double-byte text when it is 2; with
// the other bases used here they have no such role. keepKatakana is set here just together with
// iso646, whose rule it loosens.
struct Flags {
  int byteMax;
  int base;
  int iso646;
  int keepKatakana;
};
const Flags kPlain{1, 2, 0, 0}, kPlainIso{1, 2, 1, 0}, kPlainKana{1, 2, 1, 1};
const Flags kEbcdic{1, 1, 0, 0}, kEbcdicIso{1, 1, 1, 0};
// kTableIso takes base 4 instead of 2, so that pairing by the table is also exercised with a
// second base that is not 1.
const Flags kTable{2, 2, 0, 0}, kTableIso{2, 4, 1, 0}, kTableKana{2, 2, 1, 1};
const Flags kShifted{2, 1, 0, 0}, kShiftedIso{2, 1, 1, 0};

// The bytes are a std::string because some texts hold 0 bytes, which a plain C string could not
// carry past the first one. The units are compared for converting cases alone; failing ones leave
// them empty.
struct Case {
  const char* what;
  std::string bytes;
  Flags flags;
  bool converts;
  Units units;
};

// Literals such as "\x0F" "B" are split because a hex escape takes in every hex digit that follows
// it, and B is one. In double-byte state a 0 byte is accepted as the last byte, as in 0E 44 81 00,
// but is an error when another byte follows, as in 0E 44 81 00 41.
const Case kCases[] = {
    // plain single-byte
    {"two letters", "AB", kPlain, true, u"AB"},
    {"bytes after a 0 byte are ignored", Bytes("A\0B\xFD", 4), kPlain, true, u"A"},
    {"first byte 0", Bytes("\0A", 2), kPlain, true, u""},
    {"unsigned high bytes", "\xA5\xB1\xFF", kPlain, true, u"\u00E9\uFF71\u00FF"},
    {"unmapped code", "\xFC", kPlain, true, u"_"},
    {"forbidden code", "A\xFD", kPlain, false, u""},
    {"forbidden code under ISO 646", "\xFD", kPlainIso, false, u""},
    {"shift bytes are plain codes", "\x0E\x0F", kPlain, true, u"\u000E\u000F"},
    {"ISO 646: above 0x7E", "~\x7F\xA5\xB1", kPlainIso, true, u"~___"},
    {"ISO 646 keeping katakana", "\xA0\xB1\xDF\xA5", kPlainKana, true, u"_\uFF71\uFF9F_"},
    // EBCDIC single-byte
    {"EBCDIC letters", "AB\xA5", kEbcdic, true, u"AB\u00E9"},
    {"EBCDIC shift-out", "A\x0E", kEbcdic, false, u""},
    {"EBCDIC shift-in", "\x0F", kEbcdic, false, u""},
    {"EBCDIC shift byte after 0", Bytes("A\0\x0E", 3), kEbcdic, true, u"A"},
    {"EBCDIC under ISO 646", "\xA5" "A", kEbcdicIso, true, u"_A"},
    // double-byte, told apart by the table
    {"a pair", "\x82\xA0", kTable, true, u"\u3042"},
    {"a pair that is no character", "AB", kTable, true, u"AB"},
    {"pair then last single byte", "\x82\xA0" "A", kTable, true, u"\u3042A"},
    {"single byte then pair", "A\x82\xA0", kTable, true, u"A\u3042"},
    {"byte before a 0 byte", Bytes("\x82\0\xA0", 3), kTable, true, u"\u0082"},
    {"0 byte first", Bytes("\0\x82\xA0", 3), kTable, true, u""},
    {"forbidden pair", "\x8F\xFF", kTable, false, u""},
    {"forbidden single before a pair", "\xFD" "A", kTable, false, u""},
    {"forbidden last byte", "A\xFD", kTable, false, u""},
    {"ISO 646 spares pairs", "\x82\x60\xA5" "A", kTableIso, true, u"\uFF21_A"},
    {"ISO 646 keeping katakana", "\xB1\x82\xA0\xA5", kTableKana, true, u"\uFF71\u3042_"},
    // EBCDIC double-byte with shift bytes
    {"single, SO, pair, SI, single", "A\x0E\x44\x81\x0F" "B", kShifted, true, u"A\u4E00B"},
    {"no final SI", "\x0E\x44\x81\x44\x82", kShifted, true, u"\u4E00\u4E01"},
    {"SI then 0", Bytes("\x0E\x44\x81\x0F\0", 5), kShifted, true, u"\u4E00"},
    {"0 inside double-byte text", Bytes("\x0E\x44\x81\0A", 5), kShifted, false, u""},
    {"0 byte right after SO", Bytes("\x0E\0A", 3), kShifted, false, u""},
    {"0 as last byte in double-byte state", Bytes("\x0E\x44\x81\0", 4), kShifted, true, u"\u4E00"},
    {"SO as last byte", "A\x0E", kShifted, false, u""},
    {"SI in single-byte state", "A\x0F" "B", kShifted, false, u""},
    {"SI as last byte in single-byte state", "A\x0F", kShifted, false, u""},
    {"SO right after SO", "\x0E\x0E\x44\x81", kShifted, false, u""},
    {"SO directly followed by SI", "\x0E\x0F" "A", kShifted, true, u"A"},
    {"odd byte left in double-byte state", "\x0E\x44\x81\x44", kShifted, false, u""},
    {"trail byte 0x0F is no SI", "\x0E\x4A\x0F", kShifted, true, u"\u3000"},
    {"two shifted runs", "\x0E\x44\x81\x0F" "A\x0E\x44\x82\x0F", kShifted, true, u"\u4E00A\u4E01"},
    {"forbidden pair", "\x0E\x8F\xFF\x0F", kShifted, false, u""},
    {"forbidden single byte", "\xFD" "A", kShifted, false, u""},
    {"0 byte in single-byte state", Bytes("A\0\x0F", 3), kShifted, true, u"A"},
    {"ISO 646 restricts only single bytes", "\xA5\x0E\x82\x60\x0F\xA5", kShiftedIso, true, u"_\uFF21_"},
};

// The settings live behind static accessors of the engine, so they carry over from one call to the
// next. A test calls Use before it converts and again whenever it needs other settings.
class LegacyToUcs2 : public EngineTest {
 protected:
  void Use(const Flags& flags) {
    table_ = flags.byteMax == 1 ? SingleByteTable() : DoubleByteTable();
    // The engine gets a raw pointer into table_, so it is taken after the assignment above, which
    // replaces the vector's storage.
    Engine::TransTable() = table_.data();
    Engine::V4CSSRCNByteMax() = flags.byteMax;
    Engine::V4CSSRCBaseCoding() = flags.base;
    Engine::ISO646Only() = flags.iso646;
    Engine::V4CSKeepKATAKANA() = flags.keepKatakana;
  }

  // Converts bytes from a buffer of exactly their length.
  int Convert(const std::string& bytes, Units& units) {
    // A std::string keeps a 0 byte behind its last character, which would hide a read one byte too
    // far. The vector has no such byte.
    std::vector<char> text(bytes.begin(), bytes.end());
    unsigned short* out = nullptr;
    int count = -1;
    const int result = Engine::V4CStoUCS2(text.data(), static_cast<int>(text.size()), out, count);
    // The count leaves out the terminator, so a converted "AB" has count 2 and a 0 unit at index
    // 2. On failure units stays as the caller passed it.
    if (result == 1) {
      EXPECT_NE(out, nullptr);
      EXPECT_EQ(out[count], 0) << "terminator";
      units = UnitsOf(out, count);
    }
    // This runs on failure too, when out may hold a partly filled buffer; deleting null does
    // nothing.
    delete[] out;
    return result;
  }

  // Must outlive each conversion, since the engine reads the table through a pointer into it.
  std::vector<unsigned short> table_;
};

TEST_F(LegacyToUcs2, Cases) {
  for (const Case& c : kCases) {
    Use(c.flags);
    Units units;
    const int result = Convert(c.bytes, units);
    EXPECT_EQ(result, c.converts ? 1 : 0) << c.what;
    if (c.converts && result == 1) {
      EXPECT_EQ(units, c.units) << c.what << ": " << Show(units);
    }
  }
}

TEST_F(LegacyToUcs2, RefusedArgumentsFreeTheBufferPassedIn) {
  Use(kPlain);
  const char text[] = "AB";
  struct Refusal {
    const char* what;
    const char* text;
    int length;
    int byteMax;
  };
  for (const Refusal& r : {Refusal{"null text", nullptr, 2, 1}, Refusal{"negative length", text, -1, 1},
                           Refusal{"no bytes per character", text, 2, 0}}) {
    // Set directly, after Use, so that each round has one bad argument and the first two rounds
    // run with a valid width of 1.
    Engine::V4CSSRCNByteMax() = r.byteMax;
    unsigned short* out = new unsigned short[4];  // a leak if not freed: the sanitizer run finds it
    // An arbitrary start value: finding 7 again shows that a refused call does not write the
    // count.
    int count = 7;
    EXPECT_EQ(Engine::V4CStoUCS2(r.text, r.length, out, count), 0) << r.what;
    EXPECT_EQ(out, nullptr) << r.what;
    EXPECT_EQ(count, 7) << r.what;
  }
}

TEST_F(LegacyToUcs2, EmptyTextAndFailureAfterAllocation) {
  Use(kPlain);
  unsigned short* out = new unsigned short[4];
  int count = 7;
  // Empty text succeeds, unlike a refusal, and sets the count to 0. It yields no buffer, not even
  // a terminator, so Convert, which expects one, cannot be used here.
  EXPECT_EQ(Engine::V4CStoUCS2("", 0, out, count), 1);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(count, 0);

  // After a failure the caller owns and frees the partly filled buffer.
  EXPECT_EQ(Engine::V4CStoUCS2("A\xFD", 2, out, count), 0);
  delete[] out;
}

// Long texts of random bytes against a plain reference conversion, each from
// a buffer of exactly its length: the result is complete and nothing is
// touched outside the text and the result buffer.
TEST_F(LegacyToUcs2, LongTextsMatchAReference) {
  // The fixed seed gives the same texts in every run, so a failure can be repeated.
  std::mt19937 random(5);
  for (const Flags& flags : {kPlain, kPlainKana, kEbcdic, kTable, kShifted}) {
    Use(flags);
    const bool doubleByte = flags.byteMax == 2;
    std::string bytes;
    Units expected;
    while (bytes.size() < 5000) {
      if (doubleByte && random() % 3 == 0) {
        if (flags.base == 1) {
          // Each run closes with a shift-in, so that the single bytes after it are met in
          // single-byte state. Six bytes give two units.
          bytes += "\x0E\x44\x81\x44\x82\x0F";
          expected += u"\u4E00\u4E01";
        } else {
          bytes += "\x82\xA0";
          expected += u"\u3042";
        }
        continue;
      }
      // A single byte that needs no special rule here.
      unsigned char byte = static_cast<unsigned char>(0x20 + random() % 0xD0);
      // 0x82, 0x8F, 0x44 and 0x4A are the lead bytes of the double-byte table. Left in, a random
      // 0x44 followed by 0x81 would be read as the pair 0x4481, while the reference expects two
      // single characters. A new pair in DoubleByteTable needs its lead byte listed here.
      if (byte == 0xFD || byte == 0x82 || byte == 0x8F || byte == 0x44 || byte == 0x4A || byte == 0x0E || byte == 0x0F)
        continue;
      unsigned short value = table_[byte];
      // With kPlainKana, 0xB1 keeps its value 0xFF71, while 0xA5 (0x00E9) and 0xA0 (0xFF60, one
      // below the kept range) become 0x5F.
      if (flags.iso646 && value > 0x7E && !(flags.keepKatakana && value >= 0xFF61 && value <= 0xFF9F)) value = 0x5F;
      bytes += static_cast<char>(byte);
      expected += static_cast<char16_t>(value);
    }
    Units units;
    ASSERT_EQ(Convert(bytes, units), 1) << flags.byteMax << "/" << flags.base;
    EXPECT_EQ(FirstDifference(units, expected), "") << flags.byteMax << "/" << flags.base;
  }
}

// Long single-byte texts take a faster loop; they fail and stop as short ones do.
TEST_F(LegacyToUcs2, LongSingleByteTextsFailAndEndAsShortOnes) {
  const std::string run(2000, 'A');
  struct Long {
    const char* what;
    std::string bytes;
    Flags flags;
    bool converts;
    // The expected number of units; the contents are not compared in this test.
    size_t units;
  };
  // The deciding byte stands at the start, in the middle or at the end of the text. Bytes is
  // needed for the tails with a 0 byte, because appending "\0\x0E" as a C string would add
  // nothing.
  const Long cases[] = {
      {"forbidden code at the end", run + "\xFD", kPlain, false, 0},
      {"forbidden code under ISO 646", "\xFD" + run, kPlainIso, false, 0},
      {"EBCDIC shift-out", run + "\x0E" + run, kEbcdic, false, 0},
      {"EBCDIC shift-in", run + "\x0F", kEbcdic, false, 0},
      {"shift byte after a 0 byte", run + Bytes("\0\x0E", 2), kEbcdic, true, run.size()},
      {"forbidden code after a 0 byte", run + Bytes("\0\xFD", 2), kPlain, true, run.size()},
      {"shift bytes in a plain set", run + "\x0E\x0F", kPlain, true, run.size() + 2},
  };
  for (const Long& c : cases) {
    Use(c.flags);
    Units units;
    EXPECT_EQ(Convert(c.bytes, units), c.converts ? 1 : 0) << c.what;
    if (c.converts) {
      EXPECT_EQ(units.size(), c.units) << c.what;
    }
  }
}

TEST_F(LegacyToUcs2, FindSOorSI) {
  const char text[] = "AB\x0F" "C\x0E";
  struct Step {
    int from;
    int length;
    int found;
    int position;
  };
  // The result is 1 for shift-out, 2 for shift-in and 0 for neither; position moves to the byte
  // found, or to the length if there is none. From 0 the search stops at the 0x0F at index 2, from
  // 3 at the 0x0E at index 4. With length 2 the 0x0F lies outside. A start at or beyond the length
  // stays as it is, so 7 remains 7.
  for (const Step& s : {Step{0, 5, 2, 2}, Step{3, 5, 1, 4}, Step{0, 2, 0, 2}, Step{5, 5, 0, 5}, Step{7, 5, 0, 7}}) {
    int position = s.from;
    EXPECT_EQ(Engine::FindSOorSI(text, s.length, position), s.found) << s.from << "/" << s.length;
    EXPECT_EQ(position, s.position) << s.from << "/" << s.length;
  }
  int position = 0;
  EXPECT_EQ(Engine::FindSOorSI(nullptr, 5, position), 0);
}

TEST_F(LegacyToUcs2, GrowingBuffersKeepTheirContents) {
  // The capacity does not count the unit kept for a terminator, hence 257 units for a capacity of
  // 256.
  unsigned short* units = new unsigned short[257];
  int capacity = 256;
  // Values from 1 to 256 differ from each other and from 0, so a lost, shifted or cleared unit
  // shows.
  for (int i = 0; i < 256; ++i) units[i] = static_cast<unsigned short>(i + 1);
  Engine::ReallocUCS2(units, capacity);
  EXPECT_EQ(capacity, 512);
  units[512] = 0;  // the capacity and one more unit are there
  for (int i = 0; i < 256; ++i) ASSERT_EQ(units[i], i + 1);
  delete[] units;

  char* bytes = new char[257];
  capacity = 256;
  std::memset(bytes, 'x', 256);
  Engine::ReallocChar(bytes, capacity);
  EXPECT_EQ(capacity, 512);
  bytes[512] = 0;
  EXPECT_EQ(std::string(bytes, 256), std::string(256, 'x'));
  delete[] bytes;
}

TEST_F(LegacyToUcs2, FindSubStringWalksAField) {
  const char field[] = {'A', 'B', 0, 0, 'C', 'D'};
  const char* text = field;
  int length = 6, skipped = -1;
  // The call steps over leading 0 bytes, returns the length of the part that follows, and takes
  // both from length. It leaves the pointer at the start of that part, so the caller adds the
  // result before the next call. Here 6 becomes 4, and then the two 0 bytes and "CD" bring it to
  // 0.
  EXPECT_EQ(Engine::FindSubString(text, length, skipped), 2);
  EXPECT_EQ(skipped, 0);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(text, field);
  text += 2;
  EXPECT_EQ(Engine::FindSubString(text, length, skipped), 2);
  EXPECT_EQ(skipped, 2);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(text, field + 4);
  text += 2;
  EXPECT_EQ(Engine::FindSubString(text, length, skipped), 0);

  // Only 0 bytes: the pointer passes them, the length stays.
  const char zeros[3] = {0, 0, 0};
  text = zeros;
  length = 3;
  // A loop over a field has to end on the result 0, not on the length: after this call the length
  // is still 3 although the pointer is at the end.
  EXPECT_EQ(Engine::FindSubString(text, length, skipped), 0);
  EXPECT_EQ(text, zeros + 3);
  EXPECT_EQ(length, 3);

  length = -2;
  // A start value other than 0 shows that skipped is reset even when the length is negative.
  skipped = 9;
  EXPECT_EQ(Engine::FindSubString(text, length, skipped), 0);
  EXPECT_EQ(skipped, 0);
  const char* none = nullptr;
  length = 4;
  EXPECT_EQ(Engine::FindSubString(none, length, skipped), 0);
  EXPECT_EQ(length, 4);
}

}  // namespace
