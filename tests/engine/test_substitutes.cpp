// What stands in for a code or character a set cannot hold, when it is not
// LOW LINE: SUB, U+FFFD or nothing. Decoding is held against the LOW LINE
// result of the same text (texts that hold no LOW LINE of their own, so that
// every LOW LINE there is a stand-in): the same units with each stand-in
// written over or left out, the same counts and the same first offset, on
// every path (single-byte, EBCDIC with shift bytes, the pair windows of EUC
// and Shift-JIS-like text, the byte-by-byte pass that gives unit offsets).
// Encoding is checked on cases with their bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "catalogue/ZETV4Codes.h"
#include "codec/ZETV4CSCodec.h"
#include "codec/ZETV4CSLoadedTable.h"
#include "support/Environment.h"
#include "support/SourceTree.h"
#include "tables/ZETV4CSLoadedTables.h"

namespace {

using namespace zetv4;
using Bytes = std::vector<unsigned char>;
using Units = std::vector<unsigned short>;

class Substitutes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { zetv4test::SetVariable("ZETReffilesPath", zetv4test::ShippedReffiles()); }
};

struct Decoded {
  bool converted = false;
  Units units;
  std::vector<size_t> offsets;
  DecodeOutcome outcome;
};

Decoded Decode(const DecodeCodec& codec, const Bytes& bytes, bool withOffsets) {
  Decoded d;
  d.units.resize(bytes.size());
  d.offsets.resize(bytes.size());
  DecodeCall call;
  call.unitOffsets = withOffsets ? d.offsets.data() : nullptr;
  d.converted = DecodeLegacyText(codec, bytes.data(), bytes.size(), d.units.data(), d.outcome, call);
  d.units.resize(d.outcome.units);
  d.offsets.resize(withOffsets ? d.outcome.units : 0);
  return d;
}

// Bytes of a set's text: its single bytes and pairs (EBCDIC: in shift-out,
// shift-in runs), codes without a character among them, no LOW LINE.
Bytes GeneratedText(const LoadedTable& table, std::mt19937& random) {
  std::vector<unsigned> singles, pairs;
  for (unsigned code = 1; code < 256; ++code) {
    const unsigned short value = table.forward[code];
    const bool shift = table.base == kEbcdicBase && (code == kShiftOut || code == kShiftIn);
    if (value != kForbiddenCode && value != kLowLine && !shift && value != 0) singles.push_back(code);
  }
  if (table.type != kSingleByteType) {
    for (unsigned code = 0x4040; code < 0x10000; ++code) {
      const unsigned char lead = code >> 8, trail = code & 0xFF;
      if (trail < 0x40 || lead == 0xFF || trail == 0xFF) continue;
      if (table.base != kEbcdicBase && (lead < 0x81 || trail < 0x40)) continue;
      // A pair without a value may leave its trail byte to be read alone: never the own LOW LINE byte.
      if (trail == kAsciiLowLineByte) continue;
      if (table.forward[code] != kForbiddenCode && table.forward[code] != 0xFF3F) pairs.push_back(code);
    }
  }
  Bytes bytes;
  const size_t size = 8 + random() % 300;
  bool shiftedOut = false;
  while (bytes.size() < size) {
    const bool pair = !pairs.empty() && random() % 3 == 0;
    if (table.base == kEbcdicBase && pair != shiftedOut) {
      bytes.push_back(pair ? kShiftOut : kShiftIn);
      shiftedOut = pair;
    }
    if (pair) {
      const unsigned code = pairs[random() % pairs.size()];
      bytes.push_back(static_cast<unsigned char>(code >> 8));
      bytes.push_back(static_cast<unsigned char>(code));
    } else {
      bytes.push_back(static_cast<unsigned char>(singles[random() % singles.size()]));
    }
  }
  if (shiftedOut) bytes.push_back(kShiftIn);
  return bytes;
}

TEST_F(Substitutes, DecodedStandInsAreWrittenOverOrLeftOut) {
  struct Value {
    Substitute substitute;
    bool written;
    unsigned short value;
  };
  const Value values[] = {{Substitute::Sub, true, 0x001A}, {Substitute::Replacement, true, 0xFFFD},
                          {Substitute::Skip, false, 0}};
  for (int set : {20, 47, 33, 80, 83}) {
    const LoadedTable* table = LoadForwardOfSet(set);
    ASSERT_NE(table, nullptr) << set;
    std::mt19937 random(static_cast<unsigned>(set));
    int failures = 0, withStandIns = 0;
    for (int round = 0; round < 300 && failures < 5; ++round) {
      const Bytes bytes = GeneratedText(*table, random);
      // The ISO 646 restriction makes stand-ins of every single byte's value above 0x7E.
      const Restriction restriction = round % 2 == 0 ? Restriction::None : Restriction::Iso646;
      for (const bool withOffsets : {false, true}) {
        const Decoded lowLine = Decode(table->Decoder(restriction), bytes, withOffsets);
        if (!lowLine.converted) continue;  // a forbidden code: not what is tested here
        withStandIns += lowLine.outcome.substituted > 0;
        for (const Value& v : values) {
          DecodeCodec codec = table->Decoder(restriction);
          codec.options.substitute = v.substitute;
          Decoded expected = lowLine;
          expected.units.clear();
          expected.offsets.clear();
          for (size_t k = 0; k < lowLine.units.size(); ++k) {
            const bool standsIn = lowLine.units[k] == kLowLine;
            if (standsIn && !v.written) continue;
            expected.units.push_back(standsIn ? v.value : lowLine.units[k]);
            if (withOffsets) expected.offsets.push_back(lowLine.offsets[k]);
          }
          const Decoded got = Decode(codec, bytes, withOffsets);
          const bool same = got.converted && got.units == expected.units && got.offsets == expected.offsets &&
                            got.outcome.substituted == lowLine.outcome.substituted &&
                            got.outcome.firstSubstitute == lowLine.outcome.firstSubstitute &&
                            got.outcome.read == lowLine.outcome.read;
          if (!same) {
            ADD_FAILURE() << "set " << set << ", stand-in " << static_cast<int>(v.substitute) << ", "
                          << bytes.size() << " bytes" << (withOffsets ? " with offsets" : "");
            ++failures;
          }
        }
      }
    }
    EXPECT_GT(withStandIns, 100) << "set " << set;
  }
}

struct EncodeCase {
  int set;
  Units units;
  Substitute substitute;
  Bytes bytes;
};

TEST_F(Substitutes, EncodedStandIns) {
  // Set 20 (IBM037): A C1, B C2, LOW LINE 6D; set 47 (EBCDIC-KJI): 1 F1, 一 45 41,
  // FULLWIDTH LOW LINE 42 6D; set 33 (IBM-932): A 41, 一 88 EA. U+20AC and U+FFFF have no code.
  const EncodeCase cases[] = {
      {20, {0x41, 0x20AC, 0x42}, Substitute::LowLine, {0xC1, 0x6D, 0xC2}},
      {20, {0x41, 0x20AC, 0x42}, Substitute::Sub, {0xC1, 0x3F, 0xC2}},
      {20, {0x41, 0x20AC, 0x42}, Substitute::Replacement, {0xC1, 0x3F, 0xC2}},
      {20, {0x41, 0x20AC, 0x42}, Substitute::Skip, {0xC1, 0xC2}},
      {20, {0x20AC}, Substitute::Skip, {}},
      {47, {0x31, 0x4E00, 0xFFFF, 0x31, 0xFFFF}, Substitute::LowLine, {0xF1, 0x0E, 0x45, 0x41, 0x42, 0x6D, 0x0F, 0xF1, 0x6D}},
      {47, {0x31, 0x4E00, 0xFFFF, 0x31, 0xFFFF}, Substitute::Sub, {0xF1, 0x0E, 0x45, 0x41, 0xFE, 0xFE, 0x0F, 0xF1, 0x3F}},
      {47, {0x31, 0x4E00, 0xFFFF, 0x31, 0xFFFF}, Substitute::Skip, {0xF1, 0x0E, 0x45, 0x41, 0x0F, 0xF1}},
      {47, {0xFFFF, 0x4E00}, Substitute::Sub, {0x0E, 0xFE, 0xFE, 0x45, 0x41, 0x0F}},
      {47, {0xFFFF, 0x4E00}, Substitute::Skip, {0x0E, 0x45, 0x41, 0x0F}},
      {33, {0x41, 0x4E00, 0xFFFF, 0x41}, Substitute::Sub, {0x41, 0x88, 0xEA, 0x1A, 0x41}},
      {33, {0x41, 0x4E00, 0xFFFF, 0x41}, Substitute::Skip, {0x41, 0x88, 0xEA, 0x41}},
  };
  for (const EncodeCase& c : cases) {
    const LoadedTable* table = LoadInverseOfSet(c.set);
    ASSERT_NE(table, nullptr) << c.set;
    EncodeCodec codec = table->Encoder(false);
    codec.options.substitute = c.substitute;
    Bytes bytes(MixedWidthCapacity(codec, c.units.size()));
    MixedWidthOutcome outcome;
    ASSERT_TRUE(EncodeMixedWidthText(codec, c.units.data(), c.units.size(), bytes.data(),
                                     outcome));
    bytes.resize(outcome.bytes);
    EXPECT_EQ(bytes, c.bytes) << "set " << c.set << ", stand-in " << static_cast<int>(c.substitute);
    size_t standIns = 0;
    for (unsigned short unit : c.units) standIns += unit == 0x20AC || unit == 0xFFFF;
    EXPECT_EQ(outcome.substituted, standIns) << "set " << c.set;
  }
}

}  // namespace
