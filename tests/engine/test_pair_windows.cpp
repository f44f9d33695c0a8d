// Double-byte text without shift bytes is decoded 64 bytes at a time where
// the set's structure gives its byte ranges. The windows must say exactly
// what the byte-by-byte loop decides: each window against a plain model of
// the pairing rule, and whole conversions with and without the structure on
// generated texts (valid, invalid, cut after a lead byte, mixed) over
// generated and shipped tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EngineTables.h"
#include "ShippedTables.h"
#include "ZETV4CSTableDefinition.h"
#include "codec/ZETV4CSByteClasses.h"
#include "codec/ZETV4CSCodec.h"
#include "codec/ZETV4CSPairWindows.h"
#include "codec/ZETV4CSSingleByteLookup.h"

namespace {

using namespace zetv4;

class Random {
 public:
  explicit Random(unsigned seed) : state_(seed) {}
  unsigned Below(unsigned n) {
    state_ = state_ * 1103515245u + 12345u;
    return (state_ >> 8) % n;
  }

 private:
  unsigned state_;
};

// Bytes that matter to a structure: its range ends and their neighbours,
// single shifts, ASCII, and any byte now and then.
unsigned char InterestingByte(const DoubleByteStructure& structure, Random& random) {
  std::vector<unsigned char> picks = {0x20, 0x41, 0x7E, 0x7F, 0x80, 0x8E, 0x8F, 0xA0, 0xFF};
  for (const ByteRange* ranges : {structure.lead, structure.trail}) {
    for (int r = 0; r < 2; ++r) {
      if (ranges[r].first > ranges[r].last) continue;
      for (int edge : {ranges[r].first - 1, int{ranges[r].first}, int{ranges[r].last}, ranges[r].last + 1})
        if (edge > 0 && edge < 256) picks.push_back(static_cast<unsigned char>(edge));
      picks.push_back(static_cast<unsigned char>(ranges[r].first + random.Below(ranges[r].last - ranges[r].first + 1u)));
    }
  }
  if (random.Below(4) == 0) return static_cast<unsigned char>(1 + random.Below(255));
  return picks[random.Below(static_cast<unsigned>(picks.size()))];
}

// Text that is mostly pairs of a lead and a trail byte, with single bytes,
// single shifts and stray bytes between them; no 0 bytes unless asked.
std::string GeneratedText(const DoubleByteStructure& structure, size_t length, Random& random, bool withZero) {
  const ByteClasses classes = ClassesOf(structure);
  std::vector<unsigned char> leads, trails;
  for (int byte = 1; byte < 256; ++byte) {
    if (classes.of[byte] & kLeadByte) leads.push_back(static_cast<unsigned char>(byte));
    if (classes.of[byte] & kTrailByte) trails.push_back(static_cast<unsigned char>(byte));
  }
  std::string text;
  while (text.size() < length) {
    const unsigned kind = random.Below(10);
    if (kind < 5 && !leads.empty() && !trails.empty()) {
      text += static_cast<char>(leads[random.Below(static_cast<unsigned>(leads.size()))]);
      text += static_cast<char>(trails[random.Below(static_cast<unsigned>(trails.size()))]);
    } else if (kind < 7) {
      text += static_cast<char>(0x20 + random.Below(0x5F));
    } else {
      text += static_cast<char>(InterestingByte(structure, random));
    }
  }
  text.resize(length);
  if (withZero && length > 0) text[random.Below(static_cast<unsigned>(length))] = '\0';
  return text;
}

// ---- the windows alone

// The pairing rule as the byte-by-byte loop applies it.
PairWindow ModelWindow(const DoubleByteStructure& structure, const unsigned char* bytes, size_t n, bool trailAfter) {
  const ByteClasses classes = ClassesOf(structure);
  PairWindow model{0, 0, 0};
  for (size_t k = 0; k < n; ++k) {
    const uint64_t bit = uint64_t{1} << k;
    if (classes.of[bytes[k]] & kSingleShiftByte) model.shifts |= bit;
  }
  for (size_t k = 0; k < n;) {
    model.starts |= uint64_t{1} << k;
    const bool trails = k + 1 < n ? (classes.of[bytes[k + 1]] & kTrailByte) != 0 : k + 1 == 64 && trailAfter;
    if ((classes.of[bytes[k]] & kLeadByte) && trails) {
      model.pairs |= uint64_t{1} << k;
      k += 2;
    } else {
      k += 1;
    }
  }
  return model;
}

TEST(PairWindows, AgreeWithThePairingRuleOnEveryStructure) {
  Random random(2024);
  for (const DoubleByteStructure& structure : kDoubleByteStructures) {
    const PairWindowShaper shaper(structure);
    for (int round = 0; round < 3000; ++round) {
      const size_t n = round % 5 == 0 ? 64 : 1 + random.Below(64);
      std::string bytes = GeneratedText(structure, 64, random, false);
      const bool trailAfter = random.Below(2) == 0;
      const unsigned char* window = reinterpret_cast<const unsigned char*>(bytes.data());
      const PairWindow shape = shaper.Shape(window, n, trailAfter);
      const PairWindow model = ModelWindow(structure, window, n, trailAfter);
      ASSERT_EQ(shape.pairs, model.pairs) << structure.file << " n " << n << ": " << ShowBytes(bytes.substr(0, n));
      ASSERT_EQ(shape.starts, model.starts) << structure.file << " n " << n;
      ASSERT_EQ(shape.shifts, model.shifts) << structure.file << " n " << n;
      EXPECT_EQ(shaper.Trails(window[0]), (ClassesOf(structure).of[window[0]] & kTrailByte) != 0);
    }
  }
}

// ---- whole conversions

struct Decoded {
  bool converted;
  DecodeOutcome outcome;
  std::vector<unsigned short> out;
};

// The text in a buffer of its exact size, so that a read past its end is
// caught under AddressSanitizer (a string's terminator would hide it).
Decoded Decode(const DecodeCodec& codec, const std::string& text) {
  Decoded d{};
  const std::vector<unsigned char> bytes(text.begin(), text.end());
  d.out.assign(text.size() + 1, 0xEEEE);
  d.converted = DecodeLegacyText(codec, bytes.data(), bytes.size(), d.out.data(), d.outcome);
  EXPECT_EQ(d.out[text.size()], 0xEEEE) << "wrote beyond one unit per byte";
  if (d.converted) d.out.resize(d.outcome.units);
  return d;
}

// The same text with the structure's windows and byte by byte.
void ExpectWindowsAgree(DecodeCodec codec, const std::string& text, const std::string& what) {
  const Decoded windows = Decode(codec, text);
  codec.structure = nullptr;
  const Decoded reference = Decode(codec, text);
  ASSERT_EQ(windows.converted, reference.converted) << what << ": " << ShowBytes(text);
  if (!reference.converted) {
    ASSERT_EQ(windows.outcome.failedAt, reference.outcome.failedAt) << what << ": " << ShowBytes(text);
    return;
  }
  ASSERT_EQ(windows.out, reference.out) << what << ": " << ShowBytes(text);
  ASSERT_EQ(windows.outcome.units, reference.outcome.units) << what;
  ASSERT_EQ(windows.outcome.substituted, reference.outcome.substituted) << what << ": " << ShowBytes(text);
}

// A table for a structure: most pairs mapped, some LOW LINE, some lead bytes
// with single-byte values of their own (so a pair without a value reads as
// that character and the byte after it), now and then a forbidden code.
std::vector<unsigned short> GeneratedTable(Random& random, bool forbidden) {
  std::vector<unsigned short> table(65536);
  for (unsigned code = 0; code < 65536; ++code) {
    const unsigned kind = random.Below(100);
    table[code] = kind < 15 ? kLowLine : static_cast<unsigned short>(0x100 + random.Below(0xFE00));
    if (forbidden && kind == 99) table[code] = kForbiddenCode;
  }
  for (unsigned code = 0; code < 0x80; ++code) table[code] = static_cast<unsigned short>(code);
  for (unsigned code = 0x80; code < 0x100; ++code) {
    const unsigned kind = random.Below(4);
    table[code] = kind < 2 ? kLowLine : kind == 2 ? static_cast<unsigned short>(code) : 0xFF70;
  }
  if (forbidden) table[0xFD] = kForbiddenCode;
  return table;
}

DecodeCodec CodecOf(const std::vector<unsigned short>& table, const DoubleByteStructure& structure,
                    const ByteClasses& classes, Restriction restriction) {
  DecodeCodec codec;
  codec.table = table.data();
  codec.width = 2;
  codec.classes = &classes;
  codec.euc = structure.euc;
  codec.structure = &structure;
  codec.restriction = restriction;
  return codec;
}

TEST(PairWindows, DecodeAsTheByteByByteLoopOnGeneratedTablesAndTexts) {
  Random random(77);
  const Restriction restrictions[] = {Restriction::None, Restriction::Iso646, Restriction::Iso646KeepKatakana};
  for (const DoubleByteStructure& structure : kDoubleByteStructures) {
    const ByteClasses classes = ClassesOf(structure);
    for (bool forbidden : {false, true}) {
      const std::vector<unsigned short> table = GeneratedTable(random, forbidden);
      for (Restriction restriction : restrictions) {
        DecodeCodec codec = CodecOf(table, structure, classes, restriction);
        // Single-byte values restricted as met, and from entries prepared under the restriction.
        const SingleByteLookup prepared(table.data(), restriction);
        for (int round = 0; round < 150; ++round) {
          codec.prepared = round % 2 == 0 ? nullptr : &prepared;
          const size_t length = round < 70 ? round : 63 + random.Below(200);
          std::string text = GeneratedText(structure, length, random, round % 7 == 3);
          const std::string what = std::string(structure.file) + (forbidden ? " forbidden" : "") + " round " +
                                   std::to_string(round);
          ExpectWindowsAgree(codec, text, what);
          if (length > 0) {  // cut after a lead byte
            text.back() = static_cast<char>(structure.lead[0].first);
            ExpectWindowsAgree(codec, text, what + " cut");
          }
        }
      }
    }
  }
}

// The shipped tables as their files say, long mixed texts.
TEST(PairWindows, DecodeAsTheByteByByteLoopOnShippedTables) {
  Random random(5);
  for (const DoubleByteStructure& structure : kDoubleByteStructures) {
    if (!std::filesystem::exists(ShippedFile(structure.file))) continue;
    std::vector<unsigned short> table(65536, kLowLine);
    for (const auto& [code, ucs] : ReadShippedLines(structure.file))
      if (code < 65536) table[code] = static_cast<unsigned short>(ucs);
    const ByteClasses classes = ClassesOf(structure);
    const DecodeCodec codec = CodecOf(table, structure, classes, Restriction::None);
    for (size_t length : {size_t{64}, size_t{80}, size_t{128}, size_t{1000}, size_t{4099}})
      ExpectWindowsAgree(codec, GeneratedText(structure, length, random, false), structure.file);
  }
}

}  // namespace
