// The UTF-8 codec against a plain reference written here from the definition
// of UTF-8: a sequence is well-formed when decoding its bits and encoding the
// value again gives the same bytes, and a maximal subpart is the longest
// prefix of some well-formed sequence, found among the prefixes of the
// encodings of every scalar value. Inputs are generated: every one- and
// two-byte sequence, longer ones over the byte values where the rules change,
// cuts at the end of the input, and random mixes that cross the codec's
// 16-byte ASCII blocks and its wide blocks (AVX-512: 32 character starts in
// 64 bytes, and AVX2 alike; NEON: 16 characters of one width).
// Every check runs on each path the processor runs.
#include <gtest/gtest.h>

#include <stdint.h>

#include <random>
#include <string>
#include <vector>

#include "ZETUtf8.h"

namespace {

using zethost::utf8::DecodePath;
using zethost::utf8::Mode;
using zethost::utf8::Result;
using zethost::utf8::Status;
using Bytes = std::vector<unsigned char>;
using Units = std::vector<char16_t>;

// The plain encoding of a scalar value into out; returns its length.
size_t EncodeInto(char32_t code, unsigned char out[4]) {
  if (code < 0x80) {
    out[0] = static_cast<unsigned char>(code);
    return 1;
  }
  const size_t length = code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  static const unsigned char kLeadMarks[5] = {0, 0, 0xC0, 0xE0, 0xF0};
  for (size_t k = length - 1; k > 0; --k, code >>= 6) out[k] = static_cast<unsigned char>(0x80 | (code & 0x3F));
  out[0] = static_cast<unsigned char>(kLeadMarks[length] | code);
  return length;
}

Bytes PlainEncode(char32_t code) {
  unsigned char bytes[4];
  return Bytes(bytes, bytes + EncodeInto(code, bytes));
}

// The first k bytes as one number, k from 1 to 3.
uint32_t Packed(const unsigned char* bytes, size_t k) {
  uint32_t value = 0;
  for (size_t i = 0; i < k; ++i) value = (value << 8) | bytes[i];
  return value;
}

// Proper prefixes of the well-formed multi-byte sequences, by length: one
// bit per possible value of 1, 2 or 3 bytes.
struct PrefixSet {
  std::vector<bool> ofLength[4];
  PrefixSet() {
    for (size_t k = 1; k <= 3; ++k) ofLength[k].assign(size_t{1} << (8 * k), false);
    for (char32_t code = 0x80; code <= 0x10FFFF; ++code) {
      if (code >= 0xD800 && code <= 0xDFFF) continue;
      unsigned char bytes[4];
      const size_t length = EncodeInto(code, bytes);
      for (size_t k = 1; k < length; ++k) ofLength[k][Packed(bytes, k)] = true;
    }
  }
  bool Has(const unsigned char* bytes, size_t k) const { return ofLength[k][Packed(bytes, k)]; }
};

const PrefixSet& Prefixes() {
  static const PrefixSet prefixes;
  return prefixes;
}

// Length of the well-formed sequence at bytes[i], 0 when there is none.
size_t WellFormed(const Bytes& bytes, size_t i, char32_t& code) {
  const unsigned char lead = bytes[i];
  size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || bytes.size() - i < length) return 0;
  code = length == 1 ? lead : lead & (0x3F >> (length - 1));
  for (size_t k = 1; k < length; ++k) {
    if ((bytes[i + k] & 0xC0) != 0x80) return 0;
    code = (code << 6) | (bytes[i + k] & 0x3F);
  }
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  unsigned char canonical[4];
  return EncodeInto(code, canonical) == length ? length : 0;  // the same bits in fewer bytes: overlong
}

struct Decoded {
  Units units;
  Status status = Status::kOk;
  size_t read = 0, replaced = 0, outsideBmp = 0;
};

Decoded ReferenceDecode(const Bytes& bytes, Mode mode) {
  Decoded out;
  size_t i = 0;
  while (i < bytes.size()) {
    char32_t code = 0;
    if (size_t length = WellFormed(bytes, i, code)) {
      out.units.push_back(code > 0xFFFF ? u'\uFFFD' : static_cast<char16_t>(code));
      if (code > 0xFFFF) ++out.outsideBmp;
      i += length;
      continue;
    }
    size_t subpart = 1;
    for (size_t k = 1; k <= 3 && i + k <= bytes.size(); ++k)
      if (Prefixes().Has(&bytes[i], k)) subpart = k;
    if (mode == Mode::kStrict) {
      const bool cut = i + subpart == bytes.size() && Prefixes().Has(&bytes[i], subpart);
      out.status = cut ? Status::kTruncated : Status::kInvalid;
      out.read = i;
      return out;
    }
    out.units.push_back(u'\uFFFD');
    ++out.replaced;
    i += subpart;
  }
  out.read = bytes.size();
  return out;
}

// The decoding paths this processor runs (the portable one always).
const std::vector<DecodePath>& Paths() {
  static const std::vector<DecodePath> paths = [] {
    std::vector<DecodePath> runs;
    for (DecodePath path : {DecodePath::kPortable, DecodePath::kAvx2, DecodePath::kAvx512, DecodePath::kNeon})
      if (zethost::utf8::DecodePathRuns(path)) runs.push_back(path);
    return runs;
  }();
  return paths;
}

const char* NameOf(DecodePath path) {
  switch (path) {
    case DecodePath::kAvx2:
      return "AVX2";
    case DecodePath::kAvx512:
      return "AVX-512";
    case DecodePath::kNeon:
      return "NEON";
    case DecodePath::kPortable:
      break;
  }
  return "portable";
}

Decoded Decode(const Bytes& bytes, Mode mode, DecodePath path) {
  // Exactly the maximum, so that a write past it trips AddressSanitizer.
  std::vector<char16_t> units(zethost::utf8::MaxUcs2Units(bytes.size()));
  const Result result = zethost::utf8::ToUcs2On(path, bytes.data(), bytes.size(), units.data(), mode);
  Decoded out;
  out.units.assign(units.begin(), units.begin() + static_cast<long>(result.written));
  out.status = result.status;
  out.read = result.read;
  out.replaced = result.replaced;
  out.outsideBmp = result.outsideBmp;
  return out;
}

bool Same(const Decoded& a, const Decoded& b) {
  return a.units == b.units && a.status == b.status && a.read == b.read && a.replaced == b.replaced &&
         a.outsideBmp == b.outsideBmp;
}

std::string Hex(const Bytes& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned char byte : bytes) text += std::string{' ', digits[byte >> 4], digits[byte & 15]};
  return text;
}

// size bytes of well-formed text, whole characters of one to three bytes
// (the shapes the wide blocks take), from a cycle that starts at phase.
Bytes Filler(size_t size, size_t phase) {
  static const char* const kCycle[] = {"a", "\xC3\xA9", "b", "\xE3\x81\x82", " ", "\xDF\xBF", "\xEF\xBF\xBF", "z"};
  Bytes bytes;
  for (size_t k = phase; bytes.size() < size; ++k) {
    const char* character = kCycle[k % 8];
    size_t length = std::char_traits<char>::length(character);
    if (bytes.size() + length > size) character = "q", length = 1;  // ASCII fills the last bytes
    bytes.insert(bytes.end(), character, character + length);
  }
  return bytes;
}

// Every path against the reference in both modes.
int CheckAllPaths(const Bytes& bytes, const std::string& what) {
  int failures = 0;
  for (DecodePath path : Paths()) {
    for (Mode mode : {Mode::kStrict, Mode::kReplace}) {
      if (!Same(Decode(bytes, mode, path), ReferenceDecode(bytes, mode))) {
        ADD_FAILURE() << NameOf(path) << (mode == Mode::kStrict ? " strict" : " replace") << " decoding of " << what;
        ++failures;
      }
    }
  }
  return failures;
}

// Checks sequence with `before` bytes of text ahead of it and `after`
// behind, so that it meets the ASCII blocks and the wide blocks at every
// offset, and the end of the input when after is 0.
int CheckDecoding(const Bytes& sequence, size_t before, size_t after) {
  Bytes bytes = Filler(before, before + after);
  bytes.insert(bytes.end(), sequence.begin(), sequence.end());
  const Bytes behind = Filler(after, before);
  bytes.insert(bytes.end(), behind.begin(), behind.end());
  return CheckAllPaths(bytes, Hex(sequence) + " after " + std::to_string(before) + " bytes, " +
                                  std::to_string(after) + " behind");
}

TEST(Utf8Codec, DecodesEveryOneAndTwoByteSequenceAsTheReference) {
  int failures = 0;
  for (unsigned first = 0; first < 256 && failures < 10; ++first) {
    failures += CheckDecoding({static_cast<unsigned char>(first)}, first % 19, 0);
    for (unsigned second = 0; second < 256 && failures < 10; ++second) {
      const Bytes pair = {static_cast<unsigned char>(first), static_cast<unsigned char>(second)};
      failures += CheckDecoding(pair, (first + second) % 19, 0);  // cut at the end
      failures += CheckDecoding(pair, second % 17, 18);
      failures += CheckDecoding(pair, 40 + (first * 7 + second) % 40, (second % 3) * 40);
    }
  }
}

// Longer sequences over the values where the rules change: the ranges of the
// second byte after E0, ED, F0 and F4, continuation and non-continuation
// bytes, leads, and whatever cuts them short.
TEST(Utf8Codec, DecodesThreeAndFourByteSequencesAsTheReference) {
  // Each side of every boundary of the second byte's ranges (80/8F/90/9F/A0/BF).
  const unsigned char seconds[] = {0x00, 0x41, 0x7F, 0x80, 0x81, 0x8F, 0x90, 0x91, 0x9F,
                                   0xA0, 0xA1, 0xBE, 0xBF, 0xC0, 0xC2, 0xE0, 0xF0, 0xFF};
  const unsigned char laters[] = {0x41, 0x7F, 0x80, 0xBF, 0xC0, 0xE1};
  int failures = 0;
  for (unsigned lead = 0xC0; lead <= 0xFF && failures < 10; ++lead) {
    for (unsigned char second : seconds) {
      for (unsigned char third : laters) {
        const Bytes three = {static_cast<unsigned char>(lead), second, third};
        failures += CheckDecoding(three, lead % 13, 0);
        failures += CheckDecoding(three, 30 + (lead + second + third) % 40, (third % 3) * 40);
        for (unsigned char fourth : laters) {
          const Bytes four = {static_cast<unsigned char>(lead), second, third, fourth};
          failures += CheckDecoding(four, (lead + third) % 16, fourth % 3 == 0 ? 0 : 17);
          failures += CheckDecoding(four, 30 + (lead + second + fourth) % 40, fourth % 3 == 0 ? 0 : 70);
        }
      }
    }
  }
}

// Sequences amid long runs of characters of one width, as text of one script
// is: the blocks that take such runs whole (16 or 32 characters of one width
// at a time) meet each sequence at every offset, near both ends of a block.
TEST(Utf8Codec, DecodesSequencesAmidRunsOfOneWidthAsTheReference) {
  const char* const runsOf[] = {"q", "\xC3\xA9", "\xDF\xBF", "\xC2\x80", "\xE3\x81\x82", "\xEF\xBF\xBF", "\xE0\xA0\x80"};
  const char* const sequences[] = {"",         "z",        "\xC0\xAF", "\xC1\xBF",     "\xC2",         "\x80",
                                   "\xE3\x81", "\xE0\x80\x80", "\xED\xA0\x80", "\xED\x9F\xBF", "\xF0\x9F\x98\x80", "\xFF"};
  int failures = 0;
  for (const char* run : runsOf) {
    const Bytes character(run, run + std::char_traits<char>::length(run));
    for (const char* text : sequences) {
      const Bytes sequence(text, text + std::char_traits<char>::length(text));
      for (size_t before = 0; before < 70 && failures < 10; before += 3) {
        for (size_t after : {size_t{0}, size_t{1}, size_t{17}, size_t{40}}) {
          Bytes bytes;
          for (size_t k = 0; k < before; ++k) bytes.insert(bytes.end(), character.begin(), character.end());
          bytes.insert(bytes.end(), sequence.begin(), sequence.end());
          for (size_t k = 0; k < after; ++k) bytes.insert(bytes.end(), character.begin(), character.end());
          failures += CheckAllPaths(bytes, Hex(sequence) + " after " + std::to_string(before) + " of" + Hex(character));
        }
      }
    }
  }
}

TEST(Utf8Codec, NamedCasesOfTheContract) {
  struct Case {
    const char* text;
    Units replaced;            // kReplace
    Status strictStatus;       // kStrict
    size_t strictRead;
  } cases[] = {
      {"a\xC3\xA9\xE3\x81\x82", {u'a', 0xE9, 0x3042}, Status::kOk, 6},
      {"\xF0\x9F\x98\x80!", {0xFFFD, u'!'}, Status::kOk, 5},       // outside the BMP: well-formed, one U+FFFD
      {"\xC0\xAF", {0xFFFD, 0xFFFD}, Status::kInvalid, 0},          // overlong: each byte its own subpart
      {"\xE0\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD}, Status::kInvalid, 0},
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}, Status::kInvalid, 0},  // an encoded surrogate
      {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}, Status::kInvalid, 0},  // above U+10FFFF
      {"ab\xE3\x81", {u'a', u'b', 0xFFFD}, Status::kTruncated, 2},  // one subpart, cut by the end
      {"\xE3\x81z", {0xFFFD, u'z'}, Status::kInvalid, 0},
      {"\xF0\x9F\x98", {0xFFFD}, Status::kTruncated, 0},
      {"\xF8\x88\x80\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}, Status::kInvalid, 0},
  };
  for (const Case& c : cases) {
    const Bytes bytes(c.text, c.text + std::char_traits<char>::length(c.text));
    for (DecodePath path : Paths()) {
      EXPECT_EQ(Decode(bytes, Mode::kReplace, path).units, c.replaced) << NameOf(path) << Hex(bytes);
      const Decoded strict = Decode(bytes, Mode::kStrict, path);
      EXPECT_EQ(strict.status, c.strictStatus) << NameOf(path) << Hex(bytes);
      EXPECT_EQ(strict.read, c.strictRead) << NameOf(path) << Hex(bytes);
    }
  }
}

// Random mixes of ASCII runs, characters of every length, stray bytes and
// cut sequences, in both modes.
TEST(Utf8Codec, DecodesRandomMixesAsTheReference) {
  std::mt19937 random(20261224);
  const char32_t samples[] = {0x41, 0xE9, 0x7FF, 0x800, 0x3042, 0xD7FF, 0xE000, 0xFFFD, 0xFFFF, 0x10000, 0x1F600, 0x10FFFF};
  int failures = 0;
  for (int round = 0; round < 3000 && failures < 10; ++round) {
    Bytes bytes;
    const int pieces = static_cast<int>(random() % 24);
    for (int p = 0; p < pieces; ++p) {
      switch (random() % 5) {
        case 0: bytes.insert(bytes.end(), random() % 40, static_cast<unsigned char>('A' + random() % 26)); break;
        case 1: case 2: {
          const Bytes character = PlainEncode(samples[random() % (sizeof samples / sizeof samples[0])]);
          bytes.insert(bytes.end(), character.begin(), character.end());
          break;
        }
        case 3: bytes.push_back(static_cast<unsigned char>(0x80 + random() % 128)); break;
        default: {
          const Bytes character = PlainEncode(samples[random() % (sizeof samples / sizeof samples[0])]);
          bytes.insert(bytes.end(), character.begin(), character.begin() + static_cast<long>(1 + random() % character.size()));
        }
      }
    }
    failures += CheckAllPaths(bytes, Hex(bytes));
  }
}

// Long well-formed text of one- to three-byte characters, what the wide
// blocks take, with now and then a fault among them: a four-byte character,
// a stray or missing continuation byte, an overlong form, a surrogate, a byte
// that never occurs, a 0 byte.
TEST(Utf8Codec, DecodesLongTextWithRareFaultsAsTheReference) {
  std::mt19937 random(64);
  const char32_t samples[] = {0x20, 0x41, 0x7E, 0x80, 0xE9, 0x7FF, 0x800, 0xFFF, 0x1000, 0x3042, 0x4E00, 0xD7FF, 0xE000, 0xFFFD, 0xFFFF};
  const Bytes faults[] = {{0xF0, 0x9F, 0x98, 0x80}, {0x80}, {0xBF}, {0xE3, 0x81}, {0xC3}, {0xC0, 0xAF}, {0xC1, 0xBF},
                          {0xE0, 0x9F, 0xBF}, {0xED, 0xA0, 0x80}, {0xED, 0xBF, 0xBF}, {0xF4, 0x90, 0x80, 0x80},
                          {0xF5}, {0xFF}, {0x00}, {0xE0, 0xA0}, {0xEF, 0xBF}};
  int failures = 0;
  for (int round = 0; round < 1500 && failures < 10; ++round) {
    Bytes bytes;
    const size_t size = 64 + random() % 400;
    const unsigned faultEvery = 1 + random() % 200;
    while (bytes.size() < size) {
      if (random() % faultEvery == 0) {
        const Bytes& fault = faults[random() % (sizeof faults / sizeof faults[0])];
        bytes.insert(bytes.end(), fault.begin(), fault.end());
      } else {
        const Bytes character = PlainEncode(samples[random() % (sizeof samples / sizeof samples[0])]);
        bytes.insert(bytes.end(), character.begin(), character.end());
      }
    }
    if (random() % 4 == 0) bytes.resize(bytes.size() - random() % 3);  // maybe cut a character at the end
    failures += CheckAllPaths(bytes, Hex(bytes));
  }
}

size_t ReplacedSurrogates(const Units& units) {
  size_t count = 0;
  for (char16_t unit : units) count += unit >= 0xD800 && unit <= 0xDFFF;
  return count;
}

Bytes ReferenceEncode(const Units& units, Mode mode, Status& status, size_t& read) {
  Bytes bytes;
  status = Status::kOk;
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t code = units[i];
    if (code >= 0xD800 && code <= 0xDFFF) {
      if (mode == Mode::kStrict) {
        status = Status::kInvalid;
        read = i;
        return bytes;
      }
      code = 0xFFFD;
    }
    const Bytes character = PlainEncode(code);
    bytes.insert(bytes.end(), character.begin(), character.end());
  }
  read = units.size();
  return bytes;
}

int CheckEncoding(const Units& units) {
  int failures = 0;
  for (DecodePath path : Paths()) {
    for (Mode mode : {Mode::kStrict, Mode::kReplace}) {
      Status status;
      size_t read = 0;
      const Bytes expected = ReferenceEncode(units, mode, status, read);
      // Exactly the maximum, so that a write past it trips AddressSanitizer.
      Bytes bytes(zethost::utf8::MaxUtf8Bytes(units.size()));
      const Result result = zethost::utf8::FromUcs2On(path, units.data(), units.size(), bytes.data(), mode);
      bytes.resize(result.written);
      if (bytes != expected || result.status != status || result.read != read ||
          result.replaced != (mode == Mode::kReplace ? ReplacedSurrogates(units) : 0)) {
        ADD_FAILURE() << NameOf(path) << (mode == Mode::kStrict ? " strict" : " replace") << " encoding differs, "
                      << units.size() << " units";
        ++failures;
      }
    }
  }
  return failures;
}

TEST(Utf8Codec, EncodesEveryUnitAsTheReference) {
  int failures = 0;
  // Around each unit: ASCII, or units of two and three bytes, so that it
  // meets the ASCII blocks and the wide blocks at every offset.
  const char16_t neighbours[] = {u'q', 0xE9, 0x3042};
  for (unsigned unit = 0; unit < 0x10000 && failures < 10; ++unit) {
    const char16_t neighbour = neighbours[unit % 3];
    Units units(unit % 37, neighbour);
    units.push_back(static_cast<char16_t>(unit));
    units.insert(units.end(), unit % 5 == 0 ? 0 : 17 + unit % 23, neighbour);
    failures += CheckEncoding(units);
  }
  std::mt19937 random(1224);
  const char16_t samples[] = {u'a', 0x7F, 0x80, 0xE9, 0x7FF, 0x800, 0x3042, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xFFFF};
  for (int round = 0; round < 2000 && failures < 10; ++round) {
    Units units;
    const int pieces = static_cast<int>(random() % 20);
    for (int p = 0; p < pieces; ++p) {
      if (random() % 2) units.insert(units.end(), random() % 40, static_cast<char16_t>(u'A' + random() % 26));
      else units.push_back(samples[random() % (sizeof samples / sizeof samples[0])]);
    }
    failures += CheckEncoding(units);
  }
  // Long text of units of one to three bytes with a rare surrogate.
  for (int round = 0; round < 500 && failures < 10; ++round) {
    Units units;
    const size_t size = 32 + random() % 300;
    const unsigned surrogateEvery = 1 + random() % 300;
    while (units.size() < size) {
      const char16_t unit = samples[random() % (sizeof samples / sizeof samples[0])];
      units.push_back(random() % surrogateEvery == 0 || (unit & 0xF800) != 0xD800 ? unit : u'x');
    }
    failures += CheckEncoding(units);
  }
}

// What a reader of pieces keeps for the next piece: the cut character at the
// end, if its bytes so far are a prefix of a well-formed sequence.
TEST(Utf8Codec, CompletePrefixLeavesOutOnlyACutCharacter) {
  std::mt19937 random(5);
  const char32_t samples[] = {0x41, 0xE9, 0x3042, 0x1F600};
  for (int round = 0; round < 2000; ++round) {
    Bytes bytes;
    for (int p = static_cast<int>(random() % 6); p > 0; --p) {
      if (random() % 4 == 0) {
        bytes.push_back(static_cast<unsigned char>(0x80 + random() % 128));
      } else {
        const Bytes character = PlainEncode(samples[random() % 4]);
        bytes.insert(bytes.end(), character.begin(), character.end());
      }
    }
    for (size_t length = 0; length <= bytes.size(); ++length) {
      size_t expected = length;
      for (size_t back = 1; back <= 3 && back <= length; ++back)
        if (Prefixes().Has(&bytes[length - back], back)) expected = length - back;
      EXPECT_EQ(zethost::utf8::CompletePrefix(bytes.data(), length), expected) << Hex(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(length)));
    }
  }
}

TEST(Utf8Codec, WritesNothingPastTheMaximum) {
  // Canaries after the maximum: the block stores must stay before them.
  for (size_t length = 0; length < 140; ++length) {
    Bytes bytes(length, 'x');
    if (length > 3) bytes[length - 3] = 0xC3, bytes[length - 2] = 0xA9;
    for (DecodePath path : Paths()) {
      std::vector<char16_t> units(zethost::utf8::MaxUcs2Units(length) + 8, u'#');
      zethost::utf8::ToUcs2On(path, bytes.data(), length, units.data(), Mode::kReplace);
      for (size_t i = length; i < units.size(); ++i) ASSERT_EQ(units[i], u'#') << NameOf(path) << length;
    }

    for (char16_t unit : {u'y', char16_t{0x3042}}) {
      for (DecodePath path : Paths()) {
        Units text(length, unit);
        Bytes out(zethost::utf8::MaxUtf8Bytes(length) + 8, '#');
        zethost::utf8::FromUcs2On(path, text.data(), length, out.data(), Mode::kReplace);
        for (size_t i = zethost::utf8::MaxUtf8Bytes(length); i < out.size(); ++i)
          ASSERT_EQ(out[i], '#') << NameOf(path) << length;
      }
    }
  }
}

}  // namespace
