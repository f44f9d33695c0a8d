// UCS-2 to legacy codes: widths, replacement codes and their failures, on a
// small inverse table held in memory.
#include <string>
#include <vector>

#include "EngineTables.h"

namespace {

// An EBCDIC double-byte set: "A" and "B" single-byte, two hiragana
// double-byte, U+005F the single-byte code L, U+FF3F the code (F1, F2);
// U+4E00 and U+4E01 have no code, nor has U+0000.
const unsigned char kL = 0x6D;
// kF2 has the same value as kL, so the two replacement codes differ in their first byte and
// length: 42 6D is double-byte, 6D alone single-byte.
const unsigned char kF1 = 0x42, kF2 = 0x6D;

// The table holds two bytes for each UCS-2 unit, at twice its value: u'A' (0x41) puts 0 at offset
// 130 and C1 at 131. A first byte of 0 marks a single-byte code.
void Map(std::vector<unsigned char>& inverse, char16_t ucs, unsigned char first, unsigned char second) {
  inverse[2 * ucs] = first;
  inverse[2 * ucs + 1] = second;
}

std::vector<unsigned char> InverseTable(bool withLowLine = true, bool withFullwidthLowLine = true) {
  // FF FF stands for "no code", so a unit that is not mapped below is unmappable.
  std::vector<unsigned char> inverse(2 * 65536, 0xFF);
  Map(inverse, u'A', 0, 0xC1);
  Map(inverse, u'B', 0, 0xC2);
  Map(inverse, u'\u3042', 0x44, 0x81);
  Map(inverse, u'\u3044', 0x44, 0x82);
  if (withLowLine) Map(inverse, u'_', 0, kL);
  if (withFullwidthLowLine) Map(inverse, u'\uFF3F', kF1, kF2);
  return inverse;
}

std::string Codes(std::initializer_list<int> bytes) {
  std::string codes;
  for (int b : bytes) codes += static_cast<char>(b);
  return codes;
}

// These strings must stay above kCases, which copies them while the file's globals are initialised
// in order of definition.
const std::string kA = Codes({0xC1}), kB = Codes({0xC2});
const std::string kHiraganaA = Codes({0x44, 0x81}), kHiraganaI = Codes({0x44, 0x82});
const std::string kLowLine = Codes({kL}), kFullwidth = Codes({kF1, kF2});

// One input and its expected outcome. A converted text has a single width, 1 or 2 bytes per
// character, so letters and double-byte characters together are refused unless noDbcs is 1. Where
// converts is false, bytes and width are not compared.
struct Case {
  const char* what;
  Units text;
  int noDbcs;
  bool converts;
  std::string bytes;
  int width;
};

// A leading unmappable character takes its width from the first mapped one after it: U+4E00 U+3042
// U+3044 gives 42 6D 44 81 44 82, while U+4E00 before "AB" gives 6D C1 C2. If the text or a 0 unit
// ends the run first, the single-byte code is used.
const Case kCases[] = {
    {"single-byte letters", u"AB", 0, true, kA + kB, 1},
    {"double-byte characters", u"\u3042\u3044", 0, true, kHiraganaA + kHiraganaI, 2},
    {"single then double", u"A\u3042", 0, false, "", 0},
    {"double then single", u"\u3042A", 0, false, "", 0},
    {"leading unmappable before single", u"\u4E00AB", 0, true, kLowLine + kA + kB, 1},
    {"leading unmappable before double", u"\u4E00\u3042\u3044", 0, true, kFullwidth + kHiraganaA + kHiraganaI, 2},
    {"leading run before double", u"\u4E00\u4E01\u3042", 0, true, kFullwidth + kFullwidth + kHiraganaA, 2},
    {"only unmappable", u"\u4E00\u4E01", 0, true, kLowLine + kLowLine, 1},
    {"unmappable after single", u"A\u4E00", 0, true, kA + kLowLine, 1},
    {"unmappable after double", u"\u3042\u4E00", 0, true, kHiraganaA + kFullwidth, 2},
    {"units after a 0 unit", std::u16string(u"AB\0\u3042", 4), 0, true, kA + kB, 1},
    {"0 unit ends a leading run", std::u16string(u"\u4E00\0\u3042", 3), 0, true, kLowLine, 1},
    {"single-byte codes only: double", u"\u3042\u3044", 1, true, kLowLine + kLowLine, 1},
    {"single-byte codes only: mixed", u"A\u3042", 1, true, kA + kLowLine, 1},
    {"single-byte codes only: unmappable", u"\u4E00B", 1, true, kLowLine + kB, 1},
};

class Ucs2ToLegacy : public EngineTest {
 protected:
  // The engine receives a bare pointer into inverse_, so the vector is stored in the fixture first
  // and has to outlive the conversions that follow.
  void Use(std::vector<unsigned char> inverse, int byteMax, int noDbcs) {
    inverse_ = std::move(inverse);
    Engine::TransTableInvers() = inverse_.data();
    Engine::V4CSSRCNByteMax() = byteMax;
    Engine::NODBCS() = noDbcs;
  }

  // Converts units from a buffer of exactly their length.
  int Convert(const Units& text, std::string& bytes, int& width) {
    // The copy has no 0 unit after the text, so the conversion has to stop by the length it is
    // given.
    std::vector<unsigned short> units(text.begin(), text.end());
    char* out = nullptr;
    int count = -1;
    const int result = Engine::UCS2toV4CS(units.data(), static_cast<int>(units.size()), out, count, width);
    if (result == 1 && out != nullptr) {
      // The terminator lies at out[count] and is not part of count.
      EXPECT_EQ(out[count], 0) << "terminator";
      bytes.assign(out, static_cast<size_t>(count));
    }
    if (result == 0) {
      EXPECT_EQ(out, nullptr);
    }
    // The result buffer is the caller's to free; after a failure the pointer is null and this does
    // nothing.
    delete[] out;
    return result;
  }

  std::vector<unsigned char> inverse_;
};

TEST_F(Ucs2ToLegacy, WidthsAndReplacements) {
  for (const Case& c : kCases) {
    Use(InverseTable(), 2, c.noDbcs);
    std::string bytes;
    int width = 0;
    const int result = Convert(c.text, bytes, width);
    EXPECT_EQ(result, c.converts ? 1 : 0) << c.what;
    if (!c.converts || result != 1) continue;
    EXPECT_EQ(bytes, c.bytes) << c.what << ": " << ShowBytes(bytes);
    EXPECT_EQ(width, c.width) << c.what;
  }
}

TEST_F(Ucs2ToLegacy, MissingReplacementCodes) {
  int width = 0;
  std::string bytes;
  // Without a code for LOW LINE nothing converts, not even text that maps.
  for (int byteMax : {1, 2}) {
    for (int noDbcs : {0, 1}) {
      Use(InverseTable(false), byteMax, noDbcs);
      // "A" has the code C1 in this table, so the refusal comes from the missing replacement code
      // alone.
      EXPECT_EQ(Convert(u"A", bytes, width), 0) << byteMax << "/" << noDbcs;
    }
  }
  // Without FULLWIDTH LOW LINE a double-byte set converts with single-byte codes only.
  Use(InverseTable(true, false), 2, 0);
  EXPECT_EQ(Convert(u"A", bytes, width), 0);
  Use(InverseTable(true, false), 2, 1);
  // With single-byte codes only, U+3042 becomes LOW LINE although the table has a double-byte code
  // for it.
  EXPECT_EQ(Convert(u"A\u3042", bytes, width), 1);
  EXPECT_EQ(bytes, kA + kLowLine);
  // A single-byte set needs none.
  Use(InverseTable(true, false), 1, 0);
  EXPECT_EQ(Convert(u"AB", bytes, width), 1);
  EXPECT_EQ(bytes, kA + kB);
}

TEST_F(Ucs2ToLegacy, EmptyTextsAndRefusals) {
  Use(InverseTable(), 2, 0);
  // The 0 unit comes first so that the same array serves as a text that ends at once and, from
  // text + 1, as a plain "A".
  const unsigned short text[] = {0, 'A'};
  // Starting from a non-null pointer and odd values shows what the call sets: for length 0, out
  // becomes null and count 0, but width keeps its 9.
  char* out = new char[4];
  int count = 7, width = 9;
  EXPECT_EQ(Engine::UCS2toV4CS(text, 0, out, count, width), 1);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(width, 9);

  // A text cut short by its 0 unit differs from one of length 0: it gets a real buffer holding
  // just the terminator, and width is set to 1.
  EXPECT_EQ(Engine::UCS2toV4CS(text, 2, out, count, width), 1);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(width, 1);

  EXPECT_EQ(Engine::UCS2toV4CS(nullptr, 1, out, count, width), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(Engine::UCS2toV4CS(text, -1, out, count, width), 0);
  // A byte maximum of 0 is refused even for "A", which maps.
  Engine::V4CSSRCNByteMax() = 0;
  EXPECT_EQ(Engine::UCS2toV4CS(text + 1, 1, out, count, width), 0);
  EXPECT_EQ(out, nullptr);
}

// Long results, each from a buffer of exactly the text's length: complete,
// with nothing written beyond the result buffer (a leading run of
// unmappable characters takes two bytes each).
TEST_F(Ucs2ToLegacy, LongResultsAreComplete) {
  struct Long {
    Units text;
    int noDbcs;
    std::string bytes;
  };
  // The width of these 700 units is settled only by the hiragana after them, so the result is 701
  // codes of two bytes, 1402 bytes in all.
  Units leadingRun(700, u'\u4E00');
  std::string leadingBytes;
  for (int i = 0; i < 700; ++i) leadingBytes += kFullwidth;
  Units hiragana, letters;
  std::string hiraganaBytes, letterBytes, lowLines;
  for (int i = 0; i < 600; ++i) {
    hiragana += i % 2 ? u'\u3044' : u'\u3042';
    hiraganaBytes += i % 2 ? kHiraganaI : kHiraganaA;
    letters += u'A';
    letterBytes += kA;
    lowLines += kLowLine;
  }
  const Long kLong[] = {
      {leadingRun + u'\u3042', 0, leadingBytes + kHiraganaA},
      {hiragana + u'\u4E01', 0, hiraganaBytes + kFullwidth},
      {letters, 0, letterBytes},
      {hiragana, 1, lowLines},
      {Units(1000, u'\u4E00'), 0, std::string(1000, static_cast<char>(kL))},
  };
  for (const Long& l : kLong) {
    Use(InverseTable(), 2, l.noDbcs);
    std::string bytes;
    int width = 0;
    ASSERT_EQ(Convert(l.text, bytes, width), 1);
    EXPECT_EQ(FirstDifference(bytes, l.bytes), "");
  }
}

}  // namespace
