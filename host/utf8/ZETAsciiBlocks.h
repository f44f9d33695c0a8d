// Runs of ASCII 16 at a time, for the UTF-8 codec and the session-text
// codecs: bytes widened to UCS-2 units and units narrowed to bytes, with SSE2
// on x86-64, NEON on aarch64, else a plain loop. Each
// call stores a whole block of 16 and returns how many of them, from the
// first, are ASCII; the caller moves on by that many and writes over the rest,
// so its output must have room for 16 from where it stands.
#ifndef ZETASCIIBLOCKS_H
#define ZETASCIIBLOCKS_H

#include <stddef.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

namespace zethost {
namespace ascii {

constexpr size_t kBlock = 16;

#if defined(__SSE2__)
// Widens the 16 bytes at in to units at out (all 16 are stored) and returns
// a mask of those (bit k for the k-th) that are not ASCII, for the caller to
// write over; NarrowBlockMarkingOthers narrows 16 units to bytes likewise.
template <typename Unit>
inline unsigned WidenBlockMarkingOthers(const unsigned char* in, Unit* out) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
  return static_cast<unsigned>(_mm_movemask_epi8(bytes));
}

template <typename Unit>
inline unsigned NarrowBlockMarkingOthers(const Unit* in, unsigned char* out) {
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
  const __m128i notAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i zero = _mm_setzero_si128();
  const __m128i asciiLow = _mm_cmpeq_epi16(_mm_and_si128(low, notAscii), zero);
  const __m128i asciiHigh = _mm_cmpeq_epi16(_mm_and_si128(high, notAscii), zero);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
  return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(asciiLow, asciiHigh))) & 0xFFFF;
}
#elif defined(__ARM_NEON)
// NEON has no byte mask: each lane's flag is weighted by its bit (1 to 128
// in each half) and the halves added up.
inline unsigned MaskOf(uint8x16_t flags) {
  static const uint8_t kWeights[16] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
  const uint8x16_t weighted = vandq_u8(flags, vld1q_u8(kWeights));
  return vaddv_u8(vget_low_u8(weighted)) | (static_cast<unsigned>(vaddv_u8(vget_high_u8(weighted))) << 8);
}

template <typename Unit>
inline unsigned WidenBlockMarkingOthers(const unsigned char* in, Unit* out) {
  static_assert(sizeof(Unit) == 2, "units of 16 bits");
  const uint8x16_t bytes = vld1q_u8(in);
  vst1q_u16(reinterpret_cast<uint16_t*>(out), vmovl_u8(vget_low_u8(bytes)));
  vst1q_u16(reinterpret_cast<uint16_t*>(out + 8), vmovl_u8(vget_high_u8(bytes)));
  return MaskOf(vcgeq_u8(bytes, vdupq_n_u8(0x80)));
}

template <typename Unit>
inline unsigned NarrowBlockMarkingOthers(const Unit* in, unsigned char* out) {
  static_assert(sizeof(Unit) == 2, "units of 16 bits");
  const uint16x8_t low = vld1q_u16(reinterpret_cast<const uint16_t*>(in));
  const uint16x8_t high = vld1q_u16(reinterpret_cast<const uint16_t*>(in + 8));
  vst1q_u8(out, vcombine_u8(vqmovn_u16(low), vqmovn_u16(high)));
  const uint16x8_t notAscii = vdupq_n_u16(0xFF80);
  return MaskOf(vcombine_u8(vmovn_u16(vtstq_u16(low, notAscii)), vmovn_u16(vtstq_u16(high, notAscii))));
}
#else
template <typename Unit>
inline unsigned WidenBlockMarkingOthers(const unsigned char* in, Unit* out) {
  unsigned others = 0;
  for (size_t k = 0; k < kBlock; ++k) {
    out[k] = in[k];
    if (in[k] >= 0x80) others |= 1u << k;
  }
  return others;
}

template <typename Unit>
inline unsigned NarrowBlockMarkingOthers(const Unit* in, unsigned char* out) {
  unsigned others = 0;
  for (size_t k = 0; k < kBlock; ++k) {
    out[k] = static_cast<unsigned char>(in[k]);
    if (in[k] >= 0x80) others |= 1u << k;
  }
  return others;
}
#endif

// How many of the 16 widened (narrowed) from the first are ASCII; the units
// (bytes) past them are written over next.
template <typename Unit>
inline size_t WidenAsciiBlock(const unsigned char* in, Unit* out) {
  const unsigned others = WidenBlockMarkingOthers(in, out);
  return others == 0 ? kBlock : static_cast<size_t>(__builtin_ctz(others));
}

template <typename Unit>
inline size_t NarrowAsciiBlock(const Unit* in, unsigned char* out) {
  const unsigned others = NarrowBlockMarkingOthers(in, out);
  return others == 0 ? kBlock : static_cast<size_t>(__builtin_ctz(others));
}

}  // namespace ascii
}  // namespace zethost

#endif
