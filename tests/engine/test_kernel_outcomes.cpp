// What the decode kernel says about where its characters are: how far it
// read (where a long text may be cut), the first stand-in, the offset of
// each unit, and text read in parts that says "more follows". Held against
// a plain walk of each byte structure written here, on generated texts of
// the shipped sets: single-byte, EBCDIC double-byte with shift bytes,
// Shift-JIS-like IBM-932 and EUC-KR, -TW, -CN, -JP.
#include <gtest/gtest.h>

#include <algorithm>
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

// ---- the reference: one character (or shift byte) at a time

struct Character {
  size_t offset;
  unsigned short value;
  bool standIn;
};

struct Walk {
  bool converts = true;
  size_t failedAt = 0;
  std::vector<Character> characters;
  std::vector<size_t> starts;  // of every character and shift byte read
  bool shiftedOut = false;
  size_t substituted = 0;
  size_t firstSubstitute = kNoSubstitute;

  void Add(size_t offset, unsigned short value, bool standIn) {
    characters.push_back({offset, value, standIn});
    starts.push_back(offset);
    if (standIn && substituted++ == 0) firstSubstitute = offset;
  }
  void Fail(size_t at) {
    converts = false;
    failedAt = at;
  }
};

unsigned short Restricted(unsigned short value, Restriction restriction) {
  if (restriction == Restriction::None || value <= kIso646Last) return value;
  if (restriction == Restriction::Iso646KeepKatakana && value >= kHalfwidthKatakanaFirst &&
      value <= kHalfwidthKatakanaLast)
    return value;
  return kLowLine;
}

// A single byte's character; the set's own LOW LINE byte is none.
void AddSingle(const DecodeCodec& codec, Walk& walk, size_t at, unsigned char byte) {
  const unsigned short value = Restricted(codec.table[byte], codec.restriction);
  const bool own = byte == codec.lowLineByte && codec.table[byte] == kLowLine;
  walk.Add(at, value, value == kLowLine && !own);
}

void WalkShifted(const DecodeCodec& codec, const std::vector<unsigned char>& bytes, bool doubleByte, Walk& walk) {
  const unsigned short* table = codec.table;
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char byte = bytes[i];
    if (!doubleByte) {
      if (byte == kShiftIn || (byte == kShiftOut && i + 1 == bytes.size()) || table[byte] == kForbiddenCode)
        return walk.Fail(i);
      walk.starts.push_back(i);
      if (byte == kShiftOut) {
        doubleByte = true;
      } else {
        AddSingle(codec, walk, i, byte);
      }
      ++i;
    } else if (byte == kShiftIn) {
      walk.starts.push_back(i);
      doubleByte = false;
      ++i;
    } else {
      if (byte == kShiftOut || i + 1 == bytes.size()) return walk.Fail(i);
      const unsigned short pair = table[(byte << 8) | bytes[i + 1]];
      if (pair == kForbiddenCode) return walk.Fail(i);
      walk.Add(i, pair, pair == kLowLine);
      i += 2;
    }
  }
  walk.shiftedOut = doubleByte;
}

// Bytes of the EUC code that a single shift at i starts (1 when its bytes do
// not follow), and its value (LOW LINE for a code the table cannot hold).
size_t EucCode(const DecodeCodec& codec, const std::vector<unsigned char>& bytes, size_t i, unsigned short& value) {
  auto in = [&](size_t at, ByteRange range) { return at < bytes.size() && InRange(range, bytes[at]); };
  value = kLowLine;
  if (bytes[i] == kEucSingleShift3) return in(i + 1, kEucCodeBytes) && in(i + 2, kEucCodeBytes) ? 3 : 1;
  if (codec.euc == EucKind::Japanese) {
    if (!in(i + 1, kEucCodeBytes)) return 1;
    value = codec.table[(kEucSingleShift2 << 8) | bytes[i + 1]];
    return 2;
  }
  if (!in(i + 1, kEucTwPlaneBytes) || !in(i + 2, kEucCodeBytes) || !in(i + 3, kEucCodeBytes)) return 1;
  if (bytes[i + 1] == kEucTwPlane1) value = codec.table[(bytes[i + 2] << 8) | bytes[i + 3]];
  return 4;
}

// Lead and trail bytes tell a pair; a pair without a value whose lead byte
// is a character of its own is that character.
void WalkByClasses(const DecodeCodec& codec, const std::vector<unsigned char>& bytes, Walk& walk) {
  const unsigned short* table = codec.table;
  const unsigned char* classes = codec.classes->of;
  for (size_t i = 0; i < bytes.size();) {
    const unsigned char byte = bytes[i];
    if ((classes[byte] & kSingleShiftByte) && table[byte] == kLowLine) {
      unsigned short value = kLowLine;
      const size_t taken = EucCode(codec, bytes, i, value);
      if (value == kForbiddenCode) return walk.Fail(i);
      walk.Add(i, value, value == kLowLine);
      i += taken;
      continue;
    }
    if ((classes[byte] & kLeadByte) && i + 1 < bytes.size() && (classes[bytes[i + 1]] & kTrailByte)) {
      const unsigned short pair = table[(byte << 8) | bytes[i + 1]];
      if (pair == kForbiddenCode) return walk.Fail(i);
      if (pair != kLowLine || table[byte] == kLowLine) {
        walk.Add(i, pair, pair == kLowLine);
        i += 2;
        continue;
      }
    }
    if (table[byte] == kForbiddenCode) return walk.Fail(i);
    AddSingle(codec, walk, i, byte);
    ++i;
  }
}

// Text without 0 bytes (they end a text).
Walk WalkText(const DecodeCodec& codec, const std::vector<unsigned char>& bytes) {
  Walk walk;
  if (codec.width == 2 && codec.ebcdic) {
    WalkShifted(codec, bytes, false, walk);
  } else if (codec.width == 2) {
    WalkByClasses(codec, bytes, walk);
  } else {
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (codec.table[bytes[i]] == kForbiddenCode ||
          (codec.ebcdic && (bytes[i] == kShiftOut || bytes[i] == kShiftIn))) {
        walk.Fail(i);
        break;
      }
      AddSingle(codec, walk, i, bytes[i]);
    }
  }
  return walk;
}

// ---- the kernel

struct Decoded {
  bool converted;
  DecodeOutcome outcome;
  std::vector<unsigned short> units;
};

Decoded Decode(const DecodeCodec& codec, const unsigned char* bytes, size_t length, const DecodeCall& call) {
  // Exactly length bytes and units, so that a read or write past them is
  // caught under AddressSanitizer.
  const std::vector<unsigned char> text(bytes, bytes + length);
  Decoded d{};
  d.units.resize(length);
  d.converted = DecodeLegacyText(codec, text.data(), length, d.units.data(), d.outcome, call);
  d.units.resize(d.converted ? d.outcome.units : 0);
  return d;
}

// ---- texts of a set's own codes

// Runs of single-byte and of double-byte codes (between shift bytes in
// EBCDIC text), some longer than the 64-byte windows, unmapped pairs that
// stand in, EUC codes after single shifts, and noise bytes at the given rate;
// about size bytes.
std::vector<unsigned char> MixedText(const DecodeCodec& codec, std::mt19937& random, size_t size, double noise) {
  std::vector<unsigned char> singles;
  std::vector<unsigned> pairs, unmapped;
  for (unsigned byte = 1; byte < 256; ++byte) {
    const bool shiftByte = byte == kShiftOut || byte == kShiftIn;
    if (codec.table[byte] != kForbiddenCode && !(codec.ebcdic && shiftByte))
      singles.push_back(static_cast<unsigned char>(byte));
  }
  if (codec.width == 2) {
    for (unsigned code = 0x100; code < 0x10000; ++code) {
      if ((code & 0xFF) == 0) continue;
      const unsigned short value = codec.table[code];
      if (value == kLowLine) unmapped.push_back(code);
      if (value != kLowLine && value != kForbiddenCode) pairs.push_back(code);
    }
  }
  std::vector<unsigned char> text;
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  auto pushPair = [&](unsigned code) {
    text.push_back(static_cast<unsigned char>(code >> 8));
    text.push_back(static_cast<unsigned char>(code));
  };
  while (text.size() < size) {
    const size_t run = pick(6) == 0 ? 70 + pick(200) : 1 + pick(12);
    if (pick(3) == 0 || pairs.empty()) {
      for (size_t i = 0; i < run; ++i) text.push_back(singles[pick(singles.size())]);
    } else {
      if (codec.ebcdic) text.push_back(kShiftOut);
      for (size_t i = 0; i < run; ++i) pushPair(pick(30) == 0 && !unmapped.empty() ? unmapped[pick(unmapped.size())]
                                                                                    : pairs[pick(pairs.size())]);
      if (codec.ebcdic) text.push_back(kShiftIn);
    }
    if (codec.euc != EucKind::None && pick(6) == 0) {
      if (pick(2) == 0) {
        text.insert(text.end(), {kEucSingleShift3, 0xB0, 0xA1});
      } else if (codec.euc == EucKind::Japanese) {
        text.insert(text.end(), {kEucSingleShift2, static_cast<unsigned char>(0xA1 + pick(0x3F))});
      } else if (codec.euc == EucKind::Taiwanese) {
        text.insert(text.end(), {kEucSingleShift2, static_cast<unsigned char>(0xA1 + pick(2)), 0xC4, 0xA1});
      }
    }
  }
  if (codec.ebcdic && text.back() == kShiftIn && pick(2) == 0) text.pop_back();  // ends in double-byte state
  for (unsigned char& byte : text) {
    if (std::uniform_real_distribution<double>(0, 1)(random) < noise) byte = static_cast<unsigned char>(1 + pick(255));
  }
  return text;
}

struct Case {
  int set;
  Restriction restriction;
};

class KernelOutcomes : public ::testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() { zetv4test::SetVariable("ZETReffilesPath", zetv4test::ShippedReffiles()); }

  void SetUp() override {
    const LoadedTable* table = LoadForwardOfSet(GetParam().set);
    ASSERT_NE(table, nullptr);
    codec_ = table->Decoder(GetParam().restriction);
  }

  // The texts of a case: without noise, with a little, with much.
  template <class Check>
  void ForEachText(size_t size, unsigned seed, Check check) {
    std::mt19937 random(seed);
    for (double noise : {0.0, 0.003, 0.03}) {
      for (int round = 0; round < 3; ++round) {
        const std::vector<unsigned char> text = MixedText(codec_, random, size, noise);
        check(text, "noise " + std::to_string(noise) + " round " + std::to_string(round));
      }
    }
  }

  DecodeCodec codec_;
};

TEST_P(KernelOutcomes, AWholeTextReportsItsEndAndItsFirstStandIn) {
  ForEachText(5000, 11, [&](const std::vector<unsigned char>& text, const std::string& what) {
    const Walk walk = WalkText(codec_, text);
    const Decoded d = Decode(codec_, text.data(), text.size(), DecodeCall{});
    ASSERT_EQ(d.converted, walk.converts) << what;
    if (!walk.converts) {
      EXPECT_EQ(d.outcome.failedAt, walk.failedAt) << what;
      return;
    }
    ASSERT_EQ(d.units.size(), walk.characters.size()) << what;
    for (size_t k = 0; k < d.units.size(); ++k) ASSERT_EQ(d.units[k], walk.characters[k].value) << what << " unit " << k;
    EXPECT_EQ(d.outcome.substituted, walk.substituted) << what;
    EXPECT_EQ(d.outcome.firstSubstitute, walk.firstSubstitute) << what;
    EXPECT_EQ(d.outcome.read, text.size()) << what;
    EXPECT_EQ(d.outcome.shiftedOut, walk.shiftedOut) << what;
  });
}

TEST_P(KernelOutcomes, UnitOffsetsSayWhereEachCharacterStarts) {
  ForEachText(3000, 12, [&](const std::vector<unsigned char>& text, const std::string& what) {
    const Walk walk = WalkText(codec_, text);
    if (!walk.converts) return;
    std::vector<size_t> offsets(text.size(), kNoSubstitute);
    DecodeCall call;
    call.unitOffsets = offsets.data();
    const Decoded d = Decode(codec_, text.data(), text.size(), call);
    ASSERT_TRUE(d.converted) << what;
    ASSERT_EQ(d.units.size(), walk.characters.size()) << what;
    for (size_t k = 0; k < d.units.size(); ++k) {
      ASSERT_EQ(d.units[k], walk.characters[k].value) << what << " unit " << k;
      ASSERT_EQ(offsets[k], walk.characters[k].offset) << what << " unit " << k;
    }
    EXPECT_EQ(d.outcome.substituted, walk.substituted) << what;
    EXPECT_EQ(d.outcome.firstSubstitute, walk.firstSubstitute) << what;
  });
}

// Cut at every offset: the first part read with "more follows", the rest
// from where it stopped, in the state it ended in, gives the whole text's
// units, stand-ins and end state, or its failure at the same offset.
TEST_P(KernelOutcomes, ATextCutAnywhereConvertsInTwoCallsAsInOne) {
  ForEachText(700, 13, [&](const std::vector<unsigned char>& text, const std::string& what) {
    const Walk walk = WalkText(codec_, text);
    const Decoded whole = Decode(codec_, text.data(), text.size(), DecodeCall{});
    ASSERT_EQ(whole.converted, walk.converts) << what;
    for (size_t cut = 0; cut <= text.size(); ++cut) {
      const std::string at = what + " cut " + std::to_string(cut);
      DecodeCall open;
      open.moreFollows = true;
      const Decoded first = Decode(codec_, text.data(), cut, open);
      if (!first.converted) {
        ASSERT_FALSE(walk.converts) << at;
        ASSERT_EQ(first.outcome.failedAt, walk.failedAt) << at;
        continue;
      }
      const size_t read = first.outcome.read;
      ASSERT_LE(read, cut) << at;
      ASSERT_LE(cut - read, 3u) << at << ": no character is longer than four bytes";
      if (read < cut) {  // a character is left for the next call: one that the walk reads there
        const bool starts = std::find(walk.starts.begin(), walk.starts.end(), read) != walk.starts.end();
        ASSERT_TRUE(starts || (!walk.converts && read >= walk.failedAt)) << at << " read " << read;
      }
      DecodeCall rest;
      rest.startsShiftedOut = first.outcome.shiftedOut;
      const Decoded second = Decode(codec_, text.data() + read, text.size() - read, rest);
      if (!walk.converts) {
        ASSERT_FALSE(second.converted) << at;
        ASSERT_EQ(read + second.outcome.failedAt, walk.failedAt) << at;
        continue;
      }
      ASSERT_TRUE(second.converted) << at;
      std::vector<unsigned short> units = first.units;
      units.insert(units.end(), second.units.begin(), second.units.end());
      ASSERT_EQ(units, whole.units) << at;
      EXPECT_EQ(first.outcome.substituted + second.outcome.substituted, walk.substituted) << at;
      const size_t firstSubstitute = first.outcome.firstSubstitute != kNoSubstitute ? first.outcome.firstSubstitute
                                     : second.outcome.firstSubstitute != kNoSubstitute
                                         ? read + second.outcome.firstSubstitute
                                         : kNoSubstitute;
      EXPECT_EQ(firstSubstitute, walk.firstSubstitute) << at;
      EXPECT_EQ(second.outcome.shiftedOut, walk.shiftedOut) << at;
    }
  });
}

// The bytes a part is left with, as each structure has them.
TEST(KernelOutcomesByHand, WhatAnOpenTextLeavesForTheNextCall) {
  zetv4test::SetVariable("ZETReffilesPath", zetv4test::ShippedReffiles());
  struct Row {
    int set;
    std::vector<unsigned char> bytes;
    bool startsShiftedOut;
    size_t read;
    bool shiftedOut;
  };
  const Row rows[] = {
      {47, {0xC1, 0x0E}, false, 1, false},              // a shift-out as the last byte
      {47, {0xC1, 0x0E, 0x45}, false, 2, true},         // the lead byte of a pair
      {47, {0x45, 0x41, 0x45}, true, 2, true},          // the same, shifted out from the start
      {47, {0x45, 0x41, 0x0F}, true, 3, false},         // a shift-in ends no character
      {33, {0x41, 0x82}, false, 1, false},              // a Shift-JIS lead byte
      {33, {0x41, 0x82, 0xA0}, false, 3, false},        // and the whole pair it leads
      {83, {0x41, 0x8F, 0xB0}, false, 1, false},        // EUC-JP: a three-byte code cut short
      {83, {0x41, 0x8E}, false, 1, false},              // its katakana single shift alone
      {81, {0x8E, 0xA2, 0xC4}, false, 0, false},        // EUC-TW: a four-byte code cut short
      {81, {0x8E, 0x41, 0x41}, false, 3, false},        // a single shift without its code is one stand-in
      {20, {0xC1, 0xC2}, false, 2, false},              // single-byte text is always whole
  };
  for (const Row& row : rows) {
    const LoadedTable* table = LoadForwardOfSet(row.set);
    ASSERT_NE(table, nullptr);
    const DecodeCodec codec = table->Decoder(Restriction::None);
    DecodeCall call;
    call.moreFollows = true;
    call.startsShiftedOut = row.startsShiftedOut;
    const Decoded d = Decode(codec, row.bytes.data(), row.bytes.size(), call);
    const std::string what = "set " + std::to_string(row.set) + " row " + std::to_string(&row - rows);
    ASSERT_TRUE(d.converted) << what;
    EXPECT_EQ(d.outcome.read, row.read) << what;
    EXPECT_EQ(d.outcome.shiftedOut, row.shiftedOut) << what;
    // The same bytes as a whole text read them all, or fail where they end.
    DecodeCall whole;
    whole.startsShiftedOut = row.startsShiftedOut;
    const Decoded closed = Decode(codec, row.bytes.data(), row.bytes.size(), whole);
    if (closed.converted) {
      EXPECT_EQ(closed.outcome.read, row.bytes.size()) << what;
    }
  }
}

// Single-byte EBCDIC and ISO 646 (whose upper half stands in), IBM-932 also
// under the ISO 646 restriction of a Japanese session, EUC-KR, -TW, -CN,
// -JP, and EBCDIC Japanese and Korean with shift bytes.
INSTANTIATE_TEST_SUITE_P(
    ShippedSets, KernelOutcomes,
    ::testing::Values(Case{20, Restriction::None}, Case{59, Restriction::None}, Case{33, Restriction::None},
                      Case{33, Restriction::Iso646KeepKatakana}, Case{80, Restriction::None},
                      Case{81, Restriction::None}, Case{82, Restriction::Iso646}, Case{83, Restriction::None},
                      Case{47, Restriction::None}, Case{48, Restriction::None}),
    [](const ::testing::TestParamInfo<Case>& info) {
      return "Set" + std::to_string(info.param.set) +
             (info.param.restriction == Restriction::None ? "" : "Restricted");
    });

}  // namespace
