// AVX2 blocks of the UTF-8 codec (see ZETUtf8WideBlocks.h), for x86-64
// processors without AVX-512. AVX2 has no compress instruction: what the
// AVX-512 blocks compress together is gathered here by byte shuffles whose
// patterns are looked up by a mask, one 128-bit lane at a time. Decoding:
// the character starts among 32 bytes at a time, each start's unit worked
// out at every position at once and the starts' units gathered, eight
// positions per shuffle. Encoding: 16 units at a time, each unit's one to
// three bytes worked out in a lane of four, four units' bytes gathered per
// shuffle. Compiled for AVX2 through target attributes only: Avx2Blocks()
// is asked first.
#include "ZETUtf8WideBlocks.h"
#include "ZETUtf8BlockShape.h"

#include <stdint.h>

#include "ZETProcessorFeatures.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

namespace zethost {
namespace utf8 {
namespace wide {

namespace {

// Decoding reads 64 bytes and takes the characters that start in the first
// 32; encoding reads 16 units and stores up to 52 bytes from where it stands.
constexpr size_t kWindow = 64;
constexpr size_t kUnitWindow = 32;

// Shuffles that gather the 16-bit units of the set bits of an 8-bit mask to
// the front of a 128-bit lane (the rest zero).
struct UnitGathers {
  alignas(16) uint8_t pattern[256][16];
};

constexpr UnitGathers MakeUnitGathers() {
  UnitGathers gathers{};
  for (int mask = 0; mask < 256; ++mask) {
    int kept = 0;
    for (int unit = 0; unit < 8; ++unit) {
      if (((mask >> unit) & 1) == 0) continue;
      gathers.pattern[mask][2 * kept] = static_cast<uint8_t>(2 * unit);
      gathers.pattern[mask][2 * kept + 1] = static_cast<uint8_t>(2 * unit + 1);
      ++kept;
    }
    for (int at = 2 * kept; at < 16; ++at) gathers.pattern[mask][at] = 0x80;
  }
  return gathers;
}

constexpr UnitGathers kUnitGathers = MakeUnitGathers();

// Shuffles that gather the bytes four units use from their lanes of four
// bytes: index bit k says unit k takes two bytes or more, bit 4 + k three.
struct ByteGathers {
  alignas(16) uint8_t pattern[256][16];
  uint8_t length[256];
};

constexpr ByteGathers MakeByteGathers() {
  ByteGathers gathers{};
  for (int index = 0; index < 256; ++index) {
    int kept = 0;
    for (int unit = 0; unit < 4; ++unit) {
      const int bytes = 1 + ((index >> unit) & 1) + ((index >> (4 + unit)) & 1);
      for (int byte = 0; byte < bytes; ++byte) gathers.pattern[index][kept++] = static_cast<uint8_t>(4 * unit + byte);
    }
    for (int at = kept; at < 16; ++at) gathers.pattern[index][at] = 0x80;
    gathers.length[index] = static_cast<uint8_t>(kept);
  }
  return gathers;
}

constexpr ByteGathers kByteGathers = MakeByteGathers();

#define ZETUTF8_AVX2_TARGET __attribute__((target("avx2,bmi,bmi2,lzcnt,popcnt")))

// The bytes in [low, low + count), as a mask of 32.
ZETUTF8_AVX2_TARGET inline uint32_t InRange(__m256i bytes, unsigned char low, unsigned char count) {
  const __m256i shifted = _mm256_sub_epi8(bytes, _mm256_set1_epi8(static_cast<char>(low)));
  const __m256i limit = _mm256_set1_epi8(static_cast<char>(count - 1));
  return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(shifted, limit), shifted)));
}

ZETUTF8_AVX2_TARGET inline uint32_t Equal(__m256i bytes, unsigned char value) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(static_cast<char>(value)))));
}

ZETUTF8_AVX2_TARGET inline __m256i Widened(const unsigned char* at) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
}

ZETUTF8_AVX2_TARGET inline __m128i Gathered(__m128i lane, const uint8_t* pattern) {
  return _mm_shuffle_epi8(lane, _mm_load_si128(reinterpret_cast<const __m128i*>(pattern)));
}

// The units of the characters that start at 16 positions from at, where
// starts (16 bits) marks the starts: stored from out[o], o moved past them.
ZETUTF8_AVX2_TARGET inline void DecodeSixteen(const unsigned char* at, unsigned starts, uint16_t* out, size_t& o) {
  const __m256i sixBits = _mm256_set1_epi16(0x3F);
  // Every position's value as the start of a character of each length; at a
  // start, a first byte from C0 leads two bytes, from E0 three.
  const __m256i first = Widened(at);
  const __m256i second = _mm256_and_si256(Widened(at + 1), sixBits);
  const __m256i third = _mm256_and_si256(Widened(at + 2), sixBits);
  const __m256i two =
      _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(first, _mm256_set1_epi16(0x1F)), 6), second);
  // E0..EF shifted by 12 leaves just the lead's four value bits in 16 bits.
  const __m256i three =
      _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(first, 12), _mm256_slli_epi16(second, 6)), third);
  __m256i value = _mm256_blendv_epi8(first, two, _mm256_cmpgt_epi16(first, _mm256_set1_epi16(0xBF)));
  value = _mm256_blendv_epi8(value, three, _mm256_cmpgt_epi16(first, _mm256_set1_epi16(0xDF)));
  const unsigned lowStarts = starts & 0xFF, highStarts = starts >> 8;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o),
                   Gathered(_mm256_castsi256_si128(value), kUnitGathers.pattern[lowStarts]));
  o += static_cast<size_t>(_mm_popcnt_u32(lowStarts));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o),
                   Gathered(_mm256_extracti128_si256(value, 1), kUnitGathers.pattern[highStarts]));
  o += static_cast<size_t>(_mm_popcnt_u32(highStarts));
}

// The 64 bytes at two registers' worth as masks: bit k for byte k.
ZETUTF8_AVX2_TARGET inline uint64_t Mask64(uint32_t low, uint32_t high) { return low | uint64_t{high} << 32; }

ZETUTF8_AVX2_TARGET void DecodeBmpBlocks(const unsigned char* in, size_t length, size_t& i0, void* out0, size_t& o0) {
  size_t i = i0, o = o0;
  uint16_t* out = static_cast<uint16_t*>(out0);
  while (length - i >= kWindow) {
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i + 32));
    const uint32_t lowAscii = ~static_cast<uint32_t>(_mm256_movemask_epi8(low));
    if (lowAscii == ~uint32_t{0}) {  // 32 ASCII bytes
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + o), Widened(in + i));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + o + 16), Widened(in + i + 16));
      i += 32;
      o += 32;
      continue;
    }
    // E0 and ED only matter as starts, in the first 32 bytes.
    const ByteClasses classes = {Mask64(lowAscii, ~static_cast<uint32_t>(_mm256_movemask_epi8(high))),
                                 Mask64(InRange(low, 0x80, 0x40), InRange(high, 0x80, 0x40)),
                                 Mask64(InRange(low, 0xC2, 0x1E), InRange(high, 0xC2, 0x1E)),
                                 Mask64(InRange(low, 0xE0, 0x10), InRange(high, 0xE0, 0x10)),
                                 Mask64(InRange(low, 0x00, 0xA0), InRange(high, 0x00, 0xA0)),
                                 Equal(low, 0xE0),
                                 Equal(low, 0xED)};
    uint64_t starts = 0;
    const unsigned end = EndOfWellFormedStarts(classes, starts);
    if (end == 0) break;
    DecodeSixteen(in + i, static_cast<unsigned>(starts & 0xFFFF), out, o);
    DecodeSixteen(in + i + 16, static_cast<unsigned>(starts >> 16), out, o);
    i += end;
  }
  i0 = i;
  o0 = o;
}

// Eight units' bytes in their lanes of four (first byte lowest), gathered
// and stored four units at a time.
ZETUTF8_AVX2_TARGET inline void EncodeEight(__m256i units, unsigned char* out, size_t& o) {
  const __m256i sixBits = _mm256_set1_epi32(0x3F);
  const __m256i continuation = _mm256_set1_epi32(0x80);
  const __m256i twoOrMore = _mm256_cmpgt_epi32(units, _mm256_set1_epi32(0x7F));
  const __m256i three = _mm256_cmpgt_epi32(units, _mm256_set1_epi32(0x7FF));
  const __m256i low = _mm256_or_si256(_mm256_and_si256(units, sixBits), continuation);
  const __m256i middle = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(units, 6), sixBits), continuation);
  const __m256i twoBytes = _mm256_or_si256(
      _mm256_or_si256(_mm256_srli_epi32(units, 6), _mm256_set1_epi32(0xC0)), _mm256_slli_epi32(low, 8));
  const __m256i threeBytes = _mm256_or_si256(
      _mm256_or_si256(_mm256_or_si256(_mm256_srli_epi32(units, 12), _mm256_set1_epi32(0xE0)),
                      _mm256_slli_epi32(middle, 8)),
      _mm256_slli_epi32(low, 16));
  __m256i bytes = _mm256_blendv_epi8(units, twoBytes, twoOrMore);
  bytes = _mm256_blendv_epi8(bytes, threeBytes, three);
  const unsigned twoMask = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(twoOrMore)));
  const unsigned threeMask = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(three)));
  const unsigned lowIndex = (twoMask & 0xF) | (threeMask & 0xF) << 4;
  const unsigned highIndex = (twoMask >> 4) | (threeMask >> 4) << 4;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o),
                   Gathered(_mm256_castsi256_si128(bytes), kByteGathers.pattern[lowIndex]));
  o += kByteGathers.length[lowIndex];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o),
                   Gathered(_mm256_extracti128_si256(bytes, 1), kByteGathers.pattern[highIndex]));
  o += kByteGathers.length[highIndex];
}

ZETUTF8_AVX2_TARGET void EncodeBmpBlocks(const void* in0, size_t count, size_t& i0, unsigned char* out, size_t& o0) {
  size_t i = i0, o = o0;
  const uint16_t* in = static_cast<const uint16_t*>(in0);
  while (count - i >= kUnitWindow) {
    const __m256i units = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    const __m256i notAscii = _mm256_and_si256(units, _mm256_set1_epi16(static_cast<short>(0xFF80)));
    const __m128i lowHalf = _mm256_castsi256_si128(units), highHalf = _mm256_extracti128_si256(units, 1);
    if (_mm256_testz_si256(notAscii, notAscii)) {  // 16 ASCII units
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), _mm_packus_epi16(lowHalf, highHalf));
      i += 16;
      o += 16;
      continue;
    }
    const __m256i surrogateBits = _mm256_and_si256(units, _mm256_set1_epi16(static_cast<short>(0xF800)));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi16(surrogateBits, _mm256_set1_epi16(static_cast<short>(0xD800)))) != 0)
      break;
    EncodeEight(_mm256_cvtepu16_epi32(lowHalf), out, o);
    EncodeEight(_mm256_cvtepu16_epi32(highHalf), out, o);
    i += 16;
  }
  i0 = i;
  o0 = o;
}

constexpr BlockPath kAvx2Blocks = {kWindow, kUnitWindow, DecodeBmpBlocks, EncodeBmpBlocks};

}  // namespace

const BlockPath* Avx2Blocks() { return ZETProcessor().avx2 ? &kAvx2Blocks : nullptr; }

}  // namespace wide
}  // namespace utf8
}  // namespace zethost

#else

namespace zethost {
namespace utf8 {
namespace wide {
const BlockPath* Avx2Blocks() { return nullptr; }
}  // namespace wide
}  // namespace utf8
}  // namespace zethost

#endif
