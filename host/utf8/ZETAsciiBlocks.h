// Runs of ASCII 16 at a time, for the UTF-8 codec and the session-text
// codecs: bytes widened to UCS-2 units and units narrowed to bytes. Each
// call stores a whole block of 16 and returns how many of them, from the
// first, are ASCII; the caller moves on by that many and writes over the rest,
// so its output must have room for 16 from where it stands.
#ifndef ZETASCIIBLOCKS_H
#define ZETASCIIBLOCKS_H

#include <stddef.h>

#if defined(__SSE2__)
#include <emmintrin.h>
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
