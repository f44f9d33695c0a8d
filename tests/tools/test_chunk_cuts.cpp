// Long legacy text is converted in pieces cut where v4conv cuts its read
// chunks. Converting the pieces one after the other, each starting in the
// shift state the one before ended in, must give what converting the whole
// text gives: the same units, or a failure at the same offset. Small
// windows make many cuts; the texts mix long and short runs of single- and
// double-byte codes of each set's own table, with some noise bytes. The
// same texts hold the walk that names where a character came from against
// the kernel: the same characters, and the same stand-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "LegacyCharacters.h"
#include "LegacySet.h"
#include "LegacyText.h"
#include "catalogue/ZETV4Codes.h"
#include "codec/ZETV4CSCodec.h"

namespace {

struct Decoded {
  bool ok = true;
  size_t failedAt = 0;
  std::vector<unsigned short> units;
};

Decoded Whole(const v4conv::LegacySet& set, const std::vector<unsigned char>& text) {
  Decoded decoded;
  decoded.units.resize(text.size());
  zetv4::DecodeOutcome outcome;
  decoded.ok = zetv4::DecodeLegacyText(set.decoder, text.data(), text.size(), decoded.units.data(), outcome);
  decoded.failedAt = outcome.failedAt;
  decoded.units.resize(decoded.ok ? outcome.units : 0);
  return decoded;
}

Decoded InPieces(const v4conv::LegacySet& set, const std::vector<unsigned char>& text, size_t window) {
  Decoded decoded;
  std::vector<unsigned short> units(window);
  bool shiftedOut = false;
  for (size_t at = 0; at < text.size();) {
    const size_t size = std::min(window, text.size() - at);
    const bool last = at + size == text.size();
    const size_t cut = last ? size : v4conv::FindChunkCut(set, text.data() + at, size, shiftedOut);
    EXPECT_GE(cut, 1u);
    EXPECT_LE(cut, size);
    zetv4::DecodeOutcome outcome;
    if (!zetv4::DecodeLegacyText(set.decoder, text.data() + at, cut, units.data(), outcome, shiftedOut)) {
      decoded.ok = false;
      decoded.failedAt = at + outcome.failedAt;
      decoded.units.clear();
      return decoded;
    }
    decoded.units.insert(decoded.units.end(), units.begin(), units.begin() + static_cast<long>(outcome.units));
    shiftedOut = outcome.shiftedOut;
    at += cut;
  }
  return decoded;
}

// Text of the set's own codes: runs of single-byte and of double-byte codes
// (between shift bytes in EBCDIC sets), some of them longer than a window,
// EUC codes of three bytes, and noise bytes at the given rate. No 0 bytes:
// they end a text.
std::vector<unsigned char> MixedText(const v4conv::LegacySet& set, std::mt19937& random, double noise) {
  std::vector<unsigned char> singles;
  std::vector<unsigned> pairs;
  for (unsigned byte = 1; byte < 256; ++byte) {
    const bool shiftByte = byte == zetv4::kShiftOut || byte == zetv4::kShiftIn;
    if (set.forward[byte] != zetv4::kForbiddenCode && !(set.base == zetv4::kEbcdicBase && shiftByte))
      singles.push_back(static_cast<unsigned char>(byte));
  }
  const unsigned codes = set.type == zetv4::kDoubleByteType ? 0x10000 : 0x100;  // entries of the forward table
  for (unsigned code = 0x100; code < codes; ++code) {
    const unsigned short value = set.forward[code];
    if (value != zetv4::kLowLine && value != zetv4::kForbiddenCode && (code & 0xFF) != 0) pairs.push_back(code);
  }
  std::vector<unsigned char> text;
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  while (text.size() < 200000) {
    const size_t run = pick(8) == 0 ? 3000 + pick(6000) : 1 + pick(40);
    if (pick(3) == 0 || pairs.empty()) {
      for (size_t i = 0; i < run; ++i) text.push_back(singles[pick(singles.size())]);
    } else {
      if (set.IsShifted()) text.push_back(zetv4::kShiftOut);
      for (size_t i = 0; i < run; ++i) {
        const unsigned code = pairs[pick(pairs.size())];
        text.push_back(static_cast<unsigned char>(code >> 8));
        text.push_back(static_cast<unsigned char>(code));
      }
      if (set.IsShifted()) text.push_back(zetv4::kShiftIn);
    }
    if (set.decoder.euc != zetv4::EucKind::None && pick(20) == 0) {
      text.insert(text.end(), {zetv4::kEucSingleShift3, 0xB0, 0xA1});
    }
  }
  for (unsigned char& byte : text) {
    if (std::uniform_real_distribution<double>(0, 1)(random) < noise) byte = static_cast<unsigned char>(1 + pick(255));
  }
  return text;
}

class ChunkCuts : public ::testing::TestWithParam<const char*> {
 protected:
  // The set of the case, its forward table loaded.
  void SetUp() override {
    setenv("ZETReffilesPath", ZETV4_SOURCE_DIR "/reffiles", 1);
    v4conv::ParsedOptions options;
    options.values["--set"] = GetParam();
    std::string error;
    ASSERT_TRUE(v4conv::ChooseLegacySet(options, set, error)) << error;
    ASSERT_TRUE(v4conv::LoadForward(set, error)) << error;
  }

  v4conv::LegacySet set;
};

TEST_P(ChunkCuts, PiecesConvertAsTheWholeText) {
  std::mt19937 random(20261224);
  for (double noise : {0.0, 0.0001, 0.01}) {
    const std::vector<unsigned char> text = MixedText(set, random, noise);
    const Decoded whole = Whole(set, text);
    for (size_t window : {64, 1000, 4096}) {
      const Decoded pieces = InPieces(set, text, window);
      ASSERT_EQ(pieces.ok, whole.ok) << "noise " << noise << ", window " << window;
      if (!whole.ok) {
        EXPECT_EQ(pieces.failedAt, whole.failedAt) << "noise " << noise << ", window " << window;
      } else {
        EXPECT_TRUE(pieces.units == whole.units) << "noise " << noise << ", window " << window;
      }
    }
  }
}

TEST_P(ChunkCuts, TheWalkReadsTheCharactersTheKernelReads) {
  std::mt19937 random(20261225);
  for (double noise : {0.0, 0.001, 0.05}) {
    std::vector<unsigned char> text = MixedText(set, random, noise);
    for (unsigned char& byte : text) byte = byte == 0 ? 1 : byte;
    Decoded whole = Whole(set, text);
    if (!whole.ok) text.resize(whole.failedAt);  // the text before the code that fails
    std::vector<unsigned short> units(text.size());
    zetv4::DecodeOutcome outcome;
    ASSERT_TRUE(zetv4::DecodeLegacyText(set.decoder, text.data(), text.size(), units.data(), outcome));
    units.resize(outcome.units);
    std::vector<unsigned short> walked;
    size_t standIns = 0, firstStandIn = v4conv::kNoOffset;
    size_t last = 0;
    v4conv::ForEachLegacyCharacter(set, text.data(), text.size(), false, [&](const v4conv::LegacyCharacter& c) {
      EXPECT_TRUE(walked.empty() || c.offset > last);
      last = c.offset;
      walked.push_back(c.value);
      if (c.standIn && standIns++ == 0) firstStandIn = c.offset;
      return true;
    });
    EXPECT_TRUE(walked == units) << "noise " << noise;
    EXPECT_EQ(standIns, outcome.substituted) << "noise " << noise;
    EXPECT_EQ(v4conv::FirstStandIn(set, text.data(), text.size(), false), firstStandIn);
  }
}

// Shift-JIS, EUC-KR, EUC-TW, EUC-CN, EUC-JP, EBCDIC Japanese and Korean,
// a single-byte set, and ISO 646, whose upper half stands in.
INSTANTIATE_TEST_SUITE_P(DoubleByteSets, ChunkCuts, ::testing::Values("33", "80", "81", "82", "83", "47", "48", "20", "59"));

}  // namespace
