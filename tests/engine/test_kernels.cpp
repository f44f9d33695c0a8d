// The kernels under explicit codecs: what they report besides the text (the
// byte or unit that fails, the stand-ins they wrote, the shift state at the
// end) and how lead and trail bytes decide double-byte text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineTables.h"
#include "codec/ZETV4CSCodec.h"
#include "codec/ZETV4CSLoadedTable.h"
#include "codec/ZETV4CSSingleByteLookup.h"

namespace {

using namespace zetv4;

// Single bytes 0x00..0x7F as themselves, 0x6D also as LOW LINE (an EBCDIC
// set's own), 0xA5 an accented letter, 0xFD forbidden; pairs 0x8140, 0x8141
// and 0x4440 (whose lead is also the letter D); every other code unmapped.
std::vector<unsigned short> KernelTable() {
  std::vector<unsigned short> table(65536, 0x005F);
  for (int code = 0; code < 0x80; ++code) table[code] = static_cast<unsigned short>(code);
  table[0x6D] = 0x005F;
  table[0xA5] = 0x00E9;
  table[0xFD] = 0xFFFE;
  table[0x8140] = 0x3000;
  table[0x8141] = 0x3001;
  table[0x4440] = 0x4E00;
  table[0x81FF] = 0xFFFE;
  return table;
}

template <class Text>
Text Repeat(const Text& text, int times) {
  Text repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}
std::string Repeat(const char* text, int times) { return Repeat(std::string(text), times); }
Units Repeat(const char16_t* text, int times) { return Repeat(Units(text), times); }

struct Decoded {
  bool converted;
  Units units;
  DecodeOutcome outcome;
};

Decoded Decode(const DecodeCodec& codec, const std::string& bytes, bool startsShiftedOut = false) {
  std::vector<unsigned short> out(bytes.size() + 1, 0xEEEE);
  Decoded d{};
  d.converted = DecodeLegacyText(codec, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                 out.data(), d.outcome, startsShiftedOut);
  EXPECT_EQ(out[bytes.size()], 0xEEEE) << "wrote beyond one unit per byte";
  if (d.converted) d.units = UnitsOf(out.data(), static_cast<int>(d.outcome.units));
  return d;
}

class Kernels : public ::testing::Test {
 protected:
  DecodeCodec Codec(int width, bool ebcdic, Restriction restriction = Restriction::None) {
    DecodeCodec codec;
    codec.table = table_.data();
    codec.width = width;
    codec.ebcdic = ebcdic;
    codec.restriction = restriction;
    codec.lowLineByte = ebcdic ? 0x6D : 0x5F;
    if (width == 2 && !ebcdic) {
      DeriveByteClasses(table_.data(), classes_);
      codec.classes = &classes_;
    }
    return codec;
  }

  std::vector<unsigned short> table_ = KernelTable();
  ByteClasses classes_{};
};

TEST_F(Kernels, DecodeReportsStandInsFailuresAndShiftState) {
  struct Case {
    const char* what;
    DecodeCodec codec;
    std::string bytes;
    bool startsShiftedOut;
    bool converts;
    Units units;
    size_t substituted;  // or, when it fails, the offset of the failing byte
    bool shiftedOut;
  };
  const Case cases[] = {
      {"unmapped code, real LOW LINE", Codec(1, false), "A_\xFC", false, true, u"A__", 1, false},
      {"EBCDIC's own LOW LINE", Codec(1, true), "\x6D\xFC", false, true, u"__", 1, false},
      {"ISO 646 stand-in", Codec(1, false, Restriction::Iso646), "\xA5" "A", false, true, u"_A", 1, false},
      {"forbidden code", Codec(1, false), "AB\xFD", false, false, u"", 2, false},
      {"long text, forbidden code", Codec(1, false), std::string(600, 'A') + "\xFD", false, false, u"", 600, false},
      {"long text, stand-ins and real LOW LINEs", Codec(1, false), Repeat("A\xFC_", 700), false, true,
       Repeat(u"A__", 700), 700, false},
      {"long EBCDIC text, its own LOW LINE", Codec(1, true), Repeat("\x6D" "A", 700), false, true,
       Repeat(u"_A", 700), 0, false},
      {"EBCDIC shift byte", Codec(1, true), "A\x0F" "B", false, false, u"", 1, false},
      {"ends in double-byte state", Codec(2, true), "A\x0E\x81\x40", false, true, u"A\u3000", 0, true},
      {"starts in double-byte state", Codec(2, true), "\x81\x41\x0F" "A", true, true, u"\u3001A", 0, false},
      {"unmapped pair after SO", Codec(2, true), "\x0E\x81\x42\x0F", false, true, u"_", 1, false},
      {"shift-in out of place", Codec(2, true), "AB\x0F", false, false, u"", 2, false},
      {"forbidden pair", Codec(2, false), "A\x81\xFF", false, false, u"", 1, false},
  };
  for (const Case& c : cases) {
    const Decoded d = Decode(c.codec, c.bytes, c.startsShiftedOut);
    ASSERT_EQ(d.converted, c.converts) << c.what;
    if (c.converts) {
      EXPECT_EQ(d.units, c.units) << c.what << ": " << Show(d.units);
      EXPECT_EQ(d.outcome.substituted, c.substituted) << c.what;
      EXPECT_EQ(d.outcome.shiftedOut, c.shiftedOut) << c.what;
    } else {
      EXPECT_EQ(d.outcome.failedAt, c.substituted) << c.what;
    }
  }
}

// Lead bytes 0x81 and 0x44 (the letter D), trail bytes 0x40 and 0x41, as the
// table's own codes tell; and the Shift-JIS ranges of the catalogue.
TEST_F(Kernels, LeadAndTrailBytesDecideDoubleByteText) {
  DecodeCodec shiftJis = Codec(2, false);
  shiftJis.classes = &CataloguedClassesOf(*DoubleByteStructureOf("CPIA932"));
  struct Case {
    const char* what;
    DecodeCodec codec;
    std::string bytes;
    Units units;
    size_t substituted;
  };
  const Case cases[] = {
      {"pairs", Codec(2, false), "\x81\x41\x81\x40" "A", u"\u3001\u3000A", 0},
      {"lead byte before a byte that trails nothing", Codec(2, false), "\x81\x42", u"_B", 1},
      {"lead byte before a lead byte", Codec(2, false), "\x81\x81\x40", u"_\u3000", 1},
      {"lead byte last", Codec(2, false), "A\x81", u"A_", 1},
      {"a lead byte that is a letter of its own", Codec(2, false), "D\x41\x44\x40", u"DA\u4E00", 0},
      {"Shift-JIS pair without a character", shiftJis, "\x81\x7E" "A", u"_A", 1},
      {"Shift-JIS lead byte before 0x7F", shiftJis, "\x81\x7F", u"_\u007F", 1},
      {"Shift-JIS: only ranges decide", shiftJis, "\x44\x40", u"D@", 0},
  };
  for (const Case& c : cases) {
    const Decoded d = Decode(c.codec, c.bytes);
    ASSERT_TRUE(d.converted) << c.what;
    EXPECT_EQ(d.units, c.units) << c.what << ": " << Show(d.units);
    EXPECT_EQ(d.outcome.substituted, c.substituted) << c.what;
  }
}

TEST(EncodeKernel, ReportsStandInsAndTheUnitThatFails) {
  // "A" and "_" single-byte, hiragana A double-byte, FULLWIDTH LOW LINE 0xA1A2.
  std::vector<unsigned char> inverse(2 * 65536, 0xFF);
  auto put = [&](unsigned ucs, unsigned char first, unsigned char second) {
    inverse[2 * ucs] = first;
    inverse[2 * ucs + 1] = second;
  };
  put('A', 0, 0xC1);
  put('_', 0, 0x6D);
  put(0x3042, 0x44, 0x81);
  put(0xFF3F, 0xA1, 0xA2);
  struct Case {
    const char* what;
    bool singleCodesOnly;
    Units units;
    bool converts;
    std::string bytes;
    size_t reported;  // stand-ins, or the failing unit
  };
  const Case cases[] = {
      {"real LOW LINE", false, u"A_", true, "\xC1\x6D", 0},
      {"character without a code", false, u"A\u4E00", true, "\xC1\x6D", 1},
      {"leading characters without a code", false, u"\u4E00\u4E01\u3042", true, "\xA1\xA2\xA1\xA2\x44\x81", 2},
      {"widths change", false, u"AA\u3042", false, "", 2},
      {"single codes only", true, u"A\u3042\u4E00", true, "\xC1\x6D\x6D", 2},
  };
  for (const Case& c : cases) {
    EncodeCodec codec;
    codec.inverse = inverse.data();
    codec.width = 2;
    codec.singleCodesOnly = c.singleCodesOnly;
    std::vector<unsigned char> out(EncodeCapacity(codec, c.units.size()));
    EncodeOutcome outcome;
    const bool converted = EncodeLegacyText(codec, reinterpret_cast<const unsigned short*>(c.units.data()),
                                            c.units.size(), out.data(), outcome);
    ASSERT_EQ(converted, c.converts) << c.what;
    if (converted) {
      EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<long>(outcome.bytes)), c.bytes) << c.what;
      EXPECT_EQ(outcome.substituted, c.reported) << c.what;
    } else {
      EXPECT_EQ(outcome.failedAt, c.reported) << c.what;
    }
  }
  put('_', 0xFF, 0xFF);
  EncodeCodec codec;
  codec.inverse = inverse.data();
  unsigned char out[2];
  EncodeOutcome outcome;
  const unsigned short a = 'A';
  EXPECT_FALSE(EncodeLegacyText(codec, &a, 1, out, outcome)) << "no LOW LINE to stand in";
}

}  // namespace

namespace {

// A plain model of single-byte decoding: each byte's entry, restricted; a
// stand-in is a LOW LINE that is not the set's own LOW LINE byte.
unsigned short RestrictedByModel(unsigned short value, zetv4::Restriction restriction) {
  if (restriction == zetv4::Restriction::None || value <= 0x7E) return value;
  if (restriction == zetv4::Restriction::Iso646KeepKatakana && value >= 0xFF61 && value <= 0xFF9F) return value;
  return 0x005F;
}

// Short fields and long texts take different loops (the long ones on the
// vector units where the processor has them, block by block): both agree
// with the model on generated tables and texts, unaligned, with every
// restriction, in plain and in EBCDIC text, where a shift byte before the
// text's first 0 byte fails the conversion there.
TEST(SingleByteKernel, AgreesWithAPlainModelOnGeneratedTablesAndTexts) {
  unsigned state = 12345;
  auto next = [&state] { return state = state * 1103515245u + 12345u, state >> 8; };
  const zetv4::Restriction restrictions[] = {zetv4::Restriction::None, zetv4::Restriction::Iso646,
                                             zetv4::Restriction::Iso646KeepKatakana};
  for (int round = 0; round < 12; ++round) {
    std::vector<unsigned short> table(256);
    for (int code = 0; code < 256; ++code) {
      const unsigned kind = next() % 8;
      table[code] = kind == 0   ? 0x005F
                    : kind == 1 ? static_cast<unsigned short>(0xFF61 + next() % 0x3F)
                    : kind < 5  ? static_cast<unsigned short>(next() % 0x100)
                                : static_cast<unsigned short>(next() % 0xFFFE);
    }
    table[0x5F] = 0x005F;
    if (round % 4 == 3) {  // LOW LINE from the own byte and the shift bytes alone
      for (unsigned short& value : table)
        if (value == 0x005F) value = 0x0041;
      table[0x5F] = table[0x0E] = table[0x0F] = 0x005F;
    }
    if (round % 4 == 2) {  // ISO 646 letters, and at the own byte one that the restriction makes a stand-in
      for (int code = 0; code < 256; ++code) table[code] = static_cast<unsigned short>(0x20 + code % 0x3F);
      table[0x5F] = 0x00E9;
    }
    for (zetv4::Restriction restriction : restrictions) {
      for (bool ebcdic : {false, true}) {
        zetv4::DecodeCodec codec;
        codec.table = table.data();
        codec.restriction = restriction;
        codec.ebcdic = ebcdic;
        int text = 0;
        for (size_t length : {size_t{1}, size_t{80}, size_t{511}, size_t{512}, size_t{4099}, size_t{8192},
                              size_t{8193}, size_t{20000}}) {
          ++text;
          std::vector<unsigned char> bytes(length + 3);
          for (unsigned char& byte : bytes) {
            byte = static_cast<unsigned char>(1 + next() % 255);
            if (ebcdic && (byte == 0x0E || byte == 0x0F)) byte = 0x40;
          }
          unsigned char* begin = bytes.data() + round % 3;  // unaligned starts
          if (text % 4 == 1) begin[next() % length] = 0;
          if (ebcdic && text % 3 == 0) begin[next() % length] = next() % 2 == 0 ? 0x0E : 0x0F;
          size_t end = 0;
          while (end < length && begin[end] != 0) ++end;
          size_t refused = 0;
          while (refused < end && begin[refused] != 0x0E && begin[refused] != 0x0F) ++refused;
          const bool converts = !ebcdic || refused == end;
          // Along the plain table, and along the table prepared for the vector lookup.
          const zetv4::SingleByteLookup prepared(table.data(), restriction);
          for (const zetv4::SingleByteLookup* preparedOrNot :
               {static_cast<const zetv4::SingleByteLookup*>(nullptr), &prepared}) {
            codec.prepared = preparedOrNot;
            std::vector<unsigned short> out(length + 1);
            zetv4::DecodeOutcome outcome;
            const std::string what = "round " + std::to_string(round) + " length " + std::to_string(length) +
                                     (ebcdic ? " EBCDIC" : "") + (preparedOrNot ? " prepared" : "");
            ASSERT_EQ(zetv4::DecodeLegacyText(codec, begin, length, out.data(), outcome), converts) << what;
            if (!converts) {
              EXPECT_EQ(outcome.failedAt, refused) << what;
              continue;
            }
            ASSERT_EQ(outcome.units, end) << what;
            size_t standIns = 0;
            for (size_t i = 0; i < end; ++i) {
              const unsigned short expected = RestrictedByModel(table[begin[i]], restriction);
              ASSERT_EQ(out[i], expected) << what << " at " << i;
              standIns += expected == 0x005F && !(begin[i] == 0x5F && table[0x5F] == 0x005F);
            }
            EXPECT_EQ(outcome.substituted, standIns) << what;
          }
        }
      }
    }
  }
}

}  // namespace

namespace {

// Text whose units all have single-byte codes among the first 256 encodes
// on the inverse table's prepared first page; every other text takes the
// character loops. Both give what the loops alone give, on generated tables
// and texts: first-page letters, letters without a code, double-byte
// characters, units above 0xFF, 0 units, at every length around the blocks.
TEST(EncodeKernel, FirstPageAgreesWithTheCharacterLoops) {
  unsigned state = 4321;
  auto next = [&state] { return state = state * 1103515245u + 12345u, state >> 8; };
  for (int round = 0; round < 6; ++round) {
    std::vector<unsigned char> inverse(2 * 65536, 0xFF);
    for (unsigned ucs = 0; ucs < 65536; ++ucs) {
      const unsigned kind = ucs < 0x100 ? next() % (round % 2 == 0 ? 20 : 4) : next() % 3;
      if (kind == 0) continue;  // no code
      inverse[2 * ucs] = kind == 1 ? static_cast<unsigned char>(0x81 + next() % 0x7E) : 0;
      inverse[2 * ucs + 1] = static_cast<unsigned char>(0x40 + next() % 0xBF);
    }
    inverse[2 * 0x5F] = 0;
    inverse[2 * 0x5F + 1] = 0x6D;
    inverse[2 * 0xFF3F] = 0xA1;
    inverse[2 * 0xFF3F + 1] = 0xA2;
    zetv4::LoadedTable prepared;
    prepared.inverse = inverse.data();
    prepared.size = 65536;
    prepared.type = zetv4::kDoubleByteType;
    zetv4::PrepareLoadedTable(prepared, nullptr);
    for (bool singleCodesOnly : {false, true}) {
      zetv4::EncodeCodec exact;
      exact.inverse = inverse.data();
      exact.width = 2;
      exact.singleCodesOnly = singleCodesOnly;
      zetv4::EncodeCodec paged = exact;
      paged.firstPage = prepared.firstPage;
      ASSERT_NE(paged.firstPage, nullptr);
      for (size_t length : {size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{80}, size_t{255}, size_t{256},
                            size_t{257}, size_t{1000}}) {
        for (int text = 0; text < 4; ++text) {
          std::vector<unsigned short> units(length);
          for (unsigned short& unit : units) {
            do unit = static_cast<unsigned short>(next() % 0x100);
            while (inverse[2 * unit] != 0);  // a single-byte code
          }
          const size_t at = next() % length;
          if (text == 1) units[at] = static_cast<unsigned short>(0x100 + next() % 0xFF00);
          if (text == 2) units[at] = static_cast<unsigned short>(next() % 0x100);
          if (text == 3) units[at] = 0;
          const std::string what = "round " + std::to_string(round) + " length " + std::to_string(length) +
                                   " text " + std::to_string(text) + (singleCodesOnly ? " single codes" : "");
          std::vector<unsigned char> expected(2 * length), got(2 * length);
          zetv4::EncodeOutcome want, have;
          const bool converts = zetv4::EncodeLegacyText(exact, units.data(), length, expected.data(), want);
          ASSERT_EQ(zetv4::EncodeLegacyText(paged, units.data(), length, got.data(), have), converts) << what;
          if (!converts) {
            EXPECT_EQ(have.failedAt, want.failedAt) << what;
            continue;
          }
          ASSERT_EQ(have.bytes, want.bytes) << what;
          EXPECT_EQ(have.width, want.width) << what;
          EXPECT_EQ(have.substituted, want.substituted) << what;
          EXPECT_TRUE(std::equal(got.begin(), got.begin() + static_cast<long>(have.bytes), expected.begin())) << what;
        }
      }
    }
    zetv4::FreePreparedParts(prepared);
  }
}

}  // namespace
