// AVX-512 VBMI kernel of the single-byte lookup. vpermi2b looks a byte up in
// 128 bytes held in two registers (bits 0 to 6 of the code), so a plane of
// 256 bytes is two such lookups, one per half, chosen by bit 7 of the code.
// A second vpermi2b interleaves the low and high bytes into units in order.
// The end of the text is read and written with masked loads and stores,
// which touch no byte outside the mask; no scalar tail.
#if defined(__x86_64__)
#include <immintrin.h>

#include <cstdint>

#include "codec/ZETV4CSSingleByteKernels.h"

namespace zetv4 {
namespace single_byte_kernels {

namespace {

#define ZETV4_VBMI_TARGET target("avx512f,avx512bw,avx512vbmi")
#define ZETV4_VBMI __attribute__((ZETV4_VBMI_TARGET, always_inline)) inline

// Byte indexes into (low, high) for vpermi2b: unit i of a block is low[i]
// then high[i] (bit 6 of an index selects the second register).
struct Interleave {
  alignas(64) unsigned char first[64];   // units 0 to 31
  alignas(64) unsigned char second[64];  // units 32 to 63
};
constexpr Interleave MakeInterleave() {
  Interleave made{};
  for (int i = 0; i < 32; ++i) {
    made.first[2 * i] = static_cast<unsigned char>(i);
    made.first[2 * i + 1] = static_cast<unsigned char>(64 + i);
    made.second[2 * i] = static_cast<unsigned char>(32 + i);
    made.second[2 * i + 1] = static_cast<unsigned char>(96 + i);
  }
  return made;
}
constexpr Interleave kInterleave = MakeInterleave();

// A plane in four registers: codes 0-63, 64-127, 128-191, 192-255.
struct Plane {
  __m512i quarter[4];
};

ZETV4_VBMI Plane LoadPlane(const unsigned char* bytes) {
  Plane plane;
#pragma GCC unroll 4
  for (int q = 0; q < 4; ++q) plane.quarter[q] = _mm512_loadu_si512(bytes + 64 * q);
  return plane;
}

ZETV4_VBMI __m512i LookUpPlane(const Plane& plane, __m512i codes, __mmask64 upperHalf) {
  const __m512i lower = _mm512_permutex2var_epi8(plane.quarter[0], codes, plane.quarter[1]);
  const __m512i upper = _mm512_permutex2var_epi8(plane.quarter[2], codes, plane.quarter[3]);
  return _mm512_mask_blend_epi8(upperHalf, lower, upper);
}

// Up to 64 codes to units; count is 1 to 64 and says which are read and written.
template <bool kHighPlane>
ZETV4_VBMI void LookUpBlock(const Plane& low, const Plane& high, __m512i first, __m512i second,
                            const unsigned char* in, size_t count, unsigned short* out) {
  const __mmask64 read = count == 64 ? ~__mmask64{0} : (__mmask64{1} << count) - 1;
  const __m512i codes = _mm512_maskz_loadu_epi8(read, in);
  const __mmask64 upperHalf = _mm512_movepi8_mask(codes);
  const __m512i lowBytes = LookUpPlane(low, codes, upperHalf);
  const __m512i highBytes = kHighPlane ? LookUpPlane(high, codes, upperHalf) : _mm512_setzero_si512();
  const __mmask32 firstUnits = count >= 32 ? ~__mmask32{0} : (__mmask32{1} << count) - 1;
  _mm512_mask_storeu_epi16(out, firstUnits, _mm512_permutex2var_epi8(lowBytes, first, highBytes));
  if (count <= 32) return;
  const __mmask32 secondUnits = count == 64 ? ~__mmask32{0} : (__mmask32{1} << (count - 32)) - 1;
  _mm512_mask_storeu_epi16(out + 32, secondUnits, _mm512_permutex2var_epi8(lowBytes, second, highBytes));
}

template <bool kHighPlane>
__attribute__((ZETV4_VBMI_TARGET)) void LookUpAll(const SingleByteLookup::Planes& planes, const unsigned char* in,
                                                  size_t n, unsigned short* out) {
  const Plane low = LoadPlane(planes.low);
  const Plane high = kHighPlane ? LoadPlane(planes.high) : Plane{};
  const __m512i first = _mm512_loadu_si512(kInterleave.first);
  const __m512i second = _mm512_loadu_si512(kInterleave.second);
  size_t i = 0;
  for (; i + 64 <= n; i += 64) LookUpBlock<kHighPlane>(low, high, first, second, in + i, 64, out + i);
  if (i < n) LookUpBlock<kHighPlane>(low, high, first, second, in + i, n - i, out + i);
}

#undef ZETV4_VBMI
#undef ZETV4_VBMI_TARGET

}  // namespace

void LookUpAvx512Vbmi(const SingleByteLookup::Planes& planes, const unsigned char* in, size_t n,
                      unsigned short* out) {
  if (planes.highIsZero)
    LookUpAll<false>(planes, in, n, out);
  else
    LookUpAll<true>(planes, in, n, out);
}

}  // namespace single_byte_kernels
}  // namespace zetv4

#endif  // __x86_64__
