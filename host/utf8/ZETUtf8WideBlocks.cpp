// AVX-512 blocks of the UTF-8 codec (see ZETUtf8WideBlocks.h). Decoding:
// 32 character starts at a time (byte compares into masks, the values worked
// out for every position at once, the units of the character starts
// compressed together). Encoding: 16 units at a time, each unit's one to
// three bytes worked out in a lane of four and the unused bytes compressed
// away. Compiled for AVX-512 BW/VBMI2 through target attributes only, so the
// library needs no such processor: Avx512Blocks() is asked first.
#include "ZETUtf8WideBlocks.h"
#include "ZETUtf8BlockShape.h"

#include <stdint.h>

#include "ZETProcessorFeatures.h"

#if defined(__x86_64__) && defined(__GNUC__)
// GCC 12's AVX-512 intrinsics start their "undefined" vectors as copies of
// themselves, which -Wmaybe-uninitialized reports once they are inlined
// (GCC bug 105593); nothing here reads an undefined value.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#define ZETUTF8_WIDE 1
#endif

namespace zethost {
namespace utf8 {
namespace wide {

#if defined(ZETUTF8_WIDE)

namespace {

// Bytes (units) the blocks read from where they stand.
constexpr size_t kWindow = 64;
constexpr size_t kUnitWindow = 32;

#define ZETUTF8_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi2,bmi,bmi2,lzcnt,popcnt")))


ZETUTF8_WIDE_TARGET inline uint64_t InRange(__m512i bytes, unsigned char low, unsigned char count) {
  return _mm512_cmplt_epu8_mask(_mm512_sub_epi8(bytes, _mm512_set1_epi8(static_cast<char>(low))),
                                _mm512_set1_epi8(static_cast<char>(count)));
}

ZETUTF8_WIDE_TARGET inline __m512i Widened(const unsigned char* at) {
  return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)));
}

ZETUTF8_WIDE_TARGET void DecodeBmpBlocks(const unsigned char* in, size_t length, size_t& i0, void* out0, size_t& o0) {
  size_t i = i0, o = o0;
  uint16_t* out = static_cast<uint16_t*>(out0);
  const __m512i sixBits = _mm512_set1_epi16(0x3F);
  const __m512i fiveBits = _mm512_set1_epi16(0x1F);
  while (length - i >= kWindow) {
    const __m512i bytes = _mm512_loadu_si512(in + i);
    const uint64_t ascii = ~static_cast<uint64_t>(_mm512_movepi8_mask(bytes));
    if (ascii == ~uint64_t{0}) {  // 64 ASCII bytes
      _mm512_storeu_si512(out + o, Widened(in + i));
      _mm512_storeu_si512(out + o + 32, Widened(in + i + 32));
      i += 64;
      o += 64;
      continue;
    }
    const ByteClasses classes = {ascii,
                                 InRange(bytes, 0x80, 0x40),
                                 InRange(bytes, 0xC2, 0x1E),
                                 InRange(bytes, 0xE0, 0x10),
                                 _mm512_cmplt_epu8_mask(bytes, _mm512_set1_epi8(static_cast<char>(0xA0))),
                                 _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(static_cast<char>(0xE0))),
                                 _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(static_cast<char>(0xED)))};
    uint64_t starts = 0;
    const unsigned end = EndOfWellFormedStarts(classes, starts);
    if (end == 0) break;
    const uint64_t lead2 = classes.lead2, lead3 = classes.lead3;

    // Every position's value as the start of a character of each length.
    const __m512i first = Widened(in + i);
    const __m512i second = _mm512_and_si512(Widened(in + i + 1), sixBits);
    const __m512i third = _mm512_and_si512(Widened(in + i + 2), sixBits);
    const __m512i two = _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(first, fiveBits), 6), second);
    // E0..EF shifted by 12 leaves just the lead's four value bits in 16 bits.
    const __m512i three =
        _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi16(first, 12), _mm512_slli_epi16(second, 6)), third);
    __m512i value = _mm512_mask_mov_epi16(first, static_cast<__mmask32>(lead2), two);
    value = _mm512_mask_mov_epi16(value, static_cast<__mmask32>(lead3), three);
    _mm512_storeu_si512(out + o, _mm512_maskz_compress_epi16(static_cast<__mmask32>(starts), value));
    o += static_cast<size_t>(_mm_popcnt_u64(starts));
    i += end;
  }
  i0 = i;
  o0 = o;
}

ZETUTF8_WIDE_TARGET void EncodeBmpBlocks(const void* in0, size_t count, size_t& i0, unsigned char* out, size_t& o0) {
  size_t i = i0, o = o0;
  const uint16_t* in = static_cast<const uint16_t*>(in0);
  const __m512i sixBits = _mm512_set1_epi32(0x3F);
  while (count - i >= kUnitWindow) {
    const __m256i units16 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    const __m512i units = _mm512_cvtepu16_epi32(units16);
    const __mmask16 ascii = _mm512_cmplt_epu32_mask(units, _mm512_set1_epi32(0x80));
    if (ascii == 0xFFFF) {  // 16 ASCII units
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), _mm512_cvtepi32_epi8(units));
      i += 16;
      o += 16;
      continue;
    }
    const __m512i surrogateBits = _mm512_and_si512(units, _mm512_set1_epi32(0xF800));
    if (_mm512_cmpeq_epi32_mask(surrogateBits, _mm512_set1_epi32(0xD800)) != 0) break;
    const __mmask16 twoBytes = _mm512_cmplt_epu32_mask(units, _mm512_set1_epi32(0x800)) & ~ascii;
    const __mmask16 threeBytes = static_cast<__mmask16>(~(ascii | twoBytes));
    // Each unit's bytes in its lane, first byte lowest.
    const __m512i low = _mm512_or_si512(_mm512_and_si512(units, sixBits), _mm512_set1_epi32(0x80));
    const __m512i middle =
        _mm512_or_si512(_mm512_and_si512(_mm512_srli_epi32(units, 6), sixBits), _mm512_set1_epi32(0x80));
    const __m512i two = _mm512_or_si512(_mm512_or_si512(_mm512_srli_epi32(units, 6), _mm512_set1_epi32(0xC0)),
                                        _mm512_slli_epi32(low, 8));
    const __m512i three = _mm512_or_si512(
        _mm512_or_si512(_mm512_or_si512(_mm512_srli_epi32(units, 12), _mm512_set1_epi32(0xE0)),
                        _mm512_slli_epi32(middle, 8)),
        _mm512_slli_epi32(low, 16));
    __m512i bytes = _mm512_mask_mov_epi32(units, twoBytes, two);
    bytes = _mm512_mask_mov_epi32(bytes, threeBytes, three);
    // The bytes each lane uses: one, two or three of its four.
    __m512i used = _mm512_set1_epi32(0xFF);
    used = _mm512_mask_mov_epi32(used, twoBytes, _mm512_set1_epi32(0xFFFF));
    used = _mm512_mask_mov_epi32(used, threeBytes, _mm512_set1_epi32(0xFFFFFF));
    const __mmask64 keep = _mm512_test_epi8_mask(used, used);
    _mm512_storeu_si512(out + o, _mm512_maskz_compress_epi8(keep, bytes));
    i += 16;
    o += static_cast<size_t>(_mm_popcnt_u64(keep));
  }
  i0 = i;
  o0 = o;
}

constexpr BlockPath kAvx512Blocks = {kWindow, kUnitWindow, DecodeBmpBlocks, EncodeBmpBlocks};

}  // namespace

const BlockPath* Avx512Blocks() { return ZETProcessor().avx512 ? &kAvx512Blocks : nullptr; }

#else

const BlockPath* Avx512Blocks() { return nullptr; }

#endif

}  // namespace wide
}  // namespace utf8
}  // namespace zethost
