// Shift bytes out of place in EBCDIC text, as damaged records hold them: by
// default the text fails at the byte, as it always has; recovering, each is a
// stand-in (left out where it was a shift byte too many, LOW LINE where a
// lead byte lost its trail or a shift byte stands in single-byte text) and
// the text after it is read as if it were not there. The cases are those
// where ICU's IBM converters read on; they write SUB where LOW LINE stands.
#include <gtest/gtest.h>

#include <cstdlib>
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

struct Case {
  int set;
  Bytes bytes;
  size_t failsAt;         // by default
  std::u16string units;   // recovering
  size_t substituted;
  size_t firstSubstitute;
};

class MisplacedShifts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { zetv4test::SetVariable("ZETReffilesPath", zetv4test::ShippedReffiles()); }

  static DecodeCodec CodecOf(int set, MisplacedShift misplaced) {
    const LoadedTable* table = LoadForwardOfSet(set);
    EXPECT_NE(table, nullptr) << "set " << set;
    DecodeCodec codec = table == nullptr ? DecodeCodec{} : table->Decoder(Restriction::None);
    codec.options.misplacedShift = misplaced;
    return codec;
  }
};

const Case kCases[] = {
    // set 47 (EBCDIC-KJI): F1 F2 F3 are 1 2 3, 45 41 is 一 (U+4E00)
    {47, {0xF1, 0xF2, 0x0E}, 2, u"12", 1, 2},                     // a shift-out that ends the text
    {47, {0xF1, 0xF2, 0x0F, 0xF3}, 2, u"123", 1, 2},              // a shift-in in single-byte state
    {47, {0xF1, 0x0E, 0x0E, 0x45, 0x41, 0x0F}, 2, u"1\u4E00", 1, 2},  // a shift-out repeated
    {47, {0xF1, 0x0E, 0x45, 0x0F, 0xF2}, 4, u"1_2", 1, 2},        // an odd byte before shift-in (by default a pair)
    {47, {0xF1, 0x0E, 0x45, 0x41, 0x45}, 4, u"1\u4E00_", 1, 4},   // an odd byte at the end
    {47, {0x0F, 0x0F, 0xF1, 0x0E, 0x0E, 0x0E, 0x45, 0x41, 0x0F, 0x0F}, 0, u"1\u4E00", 5, 0},
    {47, {0x0E, 0x45, 0x41, 0x0E}, 3, u"\u4E00", 1, 3},           // a repeated shift-out at the end
    // set 20 (EBCDIC-PV-US): C1 C2 are A B
    {20, {0xC1, 0x0E, 0xC2}, 1, u"A_B", 1, 1},
    {20, {0x0F, 0xC1, 0x0E}, 0, u"_A_", 2, 0},
};

TEST_F(MisplacedShifts, FailByDefaultAndStandInWhenRecovering) {
  for (const Case& c : kCases) {
    const std::string what = "set " + std::to_string(c.set) + ", case of " + std::to_string(c.bytes.size()) + " bytes";
    std::vector<unsigned short> out(c.bytes.size());
    DecodeOutcome failed;
    EXPECT_FALSE(DecodeLegacyText(CodecOf(c.set, MisplacedShift::Fail), c.bytes.data(), c.bytes.size(), out.data(),
                                  failed))
        << what;
    EXPECT_EQ(failed.failedAt, c.failsAt) << what;

    // Plainly, and with the offset of every unit (the tracking pass on its own).
    for (const bool withOffsets : {false, true}) {
      const DecodeCodec codec = CodecOf(c.set, MisplacedShift::Recover);
      std::vector<size_t> offsets(c.bytes.size());
      DecodeCall call;
      call.unitOffsets = withOffsets ? offsets.data() : nullptr;
      DecodeOutcome outcome;
      ASSERT_TRUE(DecodeLegacyText(codec, c.bytes.data(), c.bytes.size(), out.data(), outcome, call)) << what;
      EXPECT_EQ(std::u16string(out.begin(), out.begin() + static_cast<long>(outcome.units)), c.units) << what;
      EXPECT_EQ(outcome.substituted, c.substituted) << what;
      EXPECT_EQ(outcome.firstSubstitute, c.firstSubstitute) << what;
      EXPECT_EQ(outcome.read, c.bytes.size()) << what;
    }
  }
}

// Text read in parts: a shift-out or a lone lead byte at the end of a part is
// left for the next part, never taken for damage.
TEST_F(MisplacedShifts, EndsOfPartsAreLeftForTheNextPart) {
  const DecodeCodec codec = CodecOf(47, MisplacedShift::Recover);
  const Bytes parts[] = {{0xF1, 0x0E}, {0xF1, 0x0E, 0x45, 0x41, 0x45}};
  const size_t reads[] = {1, 4};
  for (size_t k = 0; k < 2; ++k) {
    std::vector<unsigned short> out(parts[k].size());
    DecodeCall call;
    call.moreFollows = true;
    DecodeOutcome outcome;
    ASSERT_TRUE(DecodeLegacyText(codec, parts[k].data(), parts[k].size(), out.data(), outcome, call));
    EXPECT_EQ(outcome.read, reads[k]);
    EXPECT_EQ(outcome.substituted, 0u);
  }
}

}  // namespace
