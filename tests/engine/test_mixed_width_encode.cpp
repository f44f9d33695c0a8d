// The one-pass encoder of text of both widths against the way it is done
// run by run: cut into runs of one width (EndOfWidthRun), each run through
// EncodeLegacyText, shift-out and shift-in around each double-byte run of an
// EBCDIC set. Generated texts of the shipped double-byte sets mix single-byte
// and double-byte characters, characters without a code (leading, inside
// and after runs of each width, and texts of nothing else) and 0 units, with
// each kind of stand-in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "catalogue/ZETV4Codes.h"
#include "codec/ZETV4CSCodec.h"
#include "codec/ZETV4CSLegacyRuns.h"
#include "codec/ZETV4CSLoadedTable.h"
#include "support/Environment.h"
#include "support/SourceTree.h"
#include "tables/ZETV4CSLoadedTables.h"

namespace {

using namespace zetv4;
using Units = std::vector<unsigned short>;
using Bytes = std::vector<unsigned char>;

struct RunByRun {
  Bytes bytes;
  size_t substituted = 0;
  size_t firstSubstitute = kNoSubstitute;
};

// The reference: the text up to its first 0 unit, run after run.
bool EncodeRunByRun(const EncodeCodec& codec, bool shiftBytes, const Units& units, RunByRun& result) {
  int count = 0;
  while (count < static_cast<int>(units.size()) && units[count] != 0) ++count;
  for (int start = 0; start < count;) {
    const int end = EndOfWidthRun(codec.inverse, units.data(), start, count);
    Bytes run(2 * static_cast<size_t>(end - start));
    EncodeOutcome outcome;
    if (!EncodeLegacyText(codec, units.data() + start, static_cast<size_t>(end - start), run.data(), outcome))
      return false;
    if (outcome.substituted > 0 && result.substituted == 0) {
      // The first character without a code (with single codes only: without a single-byte one).
      size_t first = static_cast<size_t>(start);
      for (;; ++first) {
        const unsigned char lead = codec.inverse[2 * units[first]], trail = codec.inverse[2 * units[first] + 1];
        if ((lead == kNoCodeByte && trail == kNoCodeByte) || (codec.singleCodesOnly && lead != 0)) break;
      }
      result.firstSubstitute = first;
    }
    result.substituted += outcome.substituted;
    const bool shifted = shiftBytes && outcome.width == 2;
    if (shifted) result.bytes.push_back(kShiftOut);
    result.bytes.insert(result.bytes.end(), run.begin(), run.begin() + static_cast<long>(outcome.bytes));
    if (shifted) result.bytes.push_back(kShiftIn);
    start = end;
  }
  return true;
}

// The units of a table by what they are written as.
struct UnitKinds {
  Units singles, doubles, unmappable;
};

UnitKinds KindsOf(const unsigned char* inverse) {
  UnitKinds kinds;
  for (unsigned unit = 1; unit < 0x10000; ++unit) {
    const unsigned char first = inverse[2 * unit], second = inverse[2 * unit + 1];
    if (first == kNoCodeByte && second == kNoCodeByte) {
      kinds.unmappable.push_back(static_cast<unsigned short>(unit));
    } else {
      (first == 0 ? kinds.singles : kinds.doubles).push_back(static_cast<unsigned short>(unit));
    }
  }
  return kinds;
}

// Runs of each kind, of lengths that end runs everywhere; now and then a 0 unit.
Units GeneratedText(const UnitKinds& kinds, std::mt19937& random) {
  Units units;
  const int runs = static_cast<int>(random() % 12);
  for (int r = 0; r < runs; ++r) {
    const unsigned kind = random() % 7;
    const Units& from = kind < 3 ? kinds.singles : kind < 6 ? kinds.doubles : kinds.unmappable;
    const size_t length = 1 + random() % (random() % 4 == 0 ? 40 : 3);
    for (size_t k = 0; k < length && !from.empty(); ++k) units.push_back(from[random() % from.size()]);
    if (random() % 40 == 0) units.push_back(0);
  }
  return units;
}

std::string Shown(const Units& units) {
  std::string text;
  char hex[8];
  for (unsigned short unit : units) {
    std::snprintf(hex, sizeof hex, " %04X", unit);
    text += hex;
  }
  return text;
}

struct SetCase {
  int set;
  const char* name;
};

class MixedWidthEncode : public ::testing::TestWithParam<SetCase> {
 protected:
  static void SetUpTestSuite() { zetv4test::SetVariable("ZETReffilesPath", zetv4test::ShippedReffiles()); }
};

TEST_P(MixedWidthEncode, WritesWhatTheRunByRunPathWrites) {
  const LoadedTable* table = LoadInverseOfSet(GetParam().set);
  ASSERT_NE(table, nullptr);
  const bool shiftBytes = table->base == kEbcdicBase;
  const UnitKinds kinds = KindsOf(table->inverse);
  ASSERT_FALSE(kinds.doubles.empty());
  std::mt19937 random(static_cast<unsigned>(GetParam().set));
  int failures = 0;
  for (int variant = 0; variant < 8; ++variant) {
    const bool singleCodesOnly = variant % 2 == 1;
    EncodeCodec codec = table->Encoder(singleCodesOnly);
    codec.options.substitute = static_cast<Substitute>(variant / 2);  // LowLine, Sub, Replacement, Skip
    std::vector<Units> texts = {{}, {0}, {kinds.unmappable[0]}, {kinds.unmappable[0], kinds.doubles[0]},
                                {kinds.unmappable[0], kinds.singles[0], kinds.doubles[0], kinds.unmappable[1]}};
    for (int round = 0; round < 3000; ++round) texts.push_back(GeneratedText(kinds, random));
    for (const Units& units : texts) {
      if (failures >= 5) break;
      RunByRun expected;
      ASSERT_TRUE(EncodeRunByRun(codec, shiftBytes, units, expected));
      // Exactly the room the encoder asks for, so that a write past it trips AddressSanitizer.
      Bytes bytes(MixedWidthCapacity(codec, units.size()));
      MixedWidthOutcome outcome;
      ASSERT_TRUE(EncodeMixedWidthText(codec, units.data(), units.size(), bytes.data(), outcome));
      bytes.resize(outcome.bytes);
      if (bytes != expected.bytes || outcome.substituted != expected.substituted ||
          outcome.firstSubstitute != expected.firstSubstitute) {
        ADD_FAILURE() << (singleCodesOnly ? "single codes only, " : "") << "stand-in " << variant / 2 << ": units"
                      << Shown(units);
        ++failures;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedDoubleByteSets, MixedWidthEncode,
                         ::testing::Values(SetCase{47, "EbcdicKji"}, SetCase{48, "EbcdicHangul"},
                                           SetCase{34, "Ibm930"}, SetCase{33, "Ibm932"}, SetCase{80, "EucKr"},
                                           SetCase{83, "EucJp"}),
                         [](const ::testing::TestParamInfo<SetCase>& info) { return std::string(info.param.name); });

}  // namespace
