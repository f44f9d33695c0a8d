// AVX2 kernel of the single-byte lookup. vpshufb looks up 16 bytes at a
// time, so a plane of 256 bytes is looked up as two halves of eight rows of
// 16. Within a half, the code x minus 16k (signed, saturating) keeps bit 7
// clear exactly when the code's row is k or higher, and vpshufb yields 0
// where bit 7 is set; the prepared slices are the XOR of rows k and k - 1,
// so XOR-ing what slices 0 to k yield leaves row k's byte. Codes of the
// other half are negative there (the upper half is looked up with bit 7
// flipped) and yield 0 throughout, so the two halves' results are simply
// XOR-ed together. 16 vpshufb per plane and 32 codes, no gather, no blend.
// The high plane is looked up only for a block holding a code of the range
// whose entries need it: the text of most tables rarely does.
#if defined(__x86_64__)
#include <immintrin.h>

#include "codec/ZETV4CSSingleByteKernels.h"

namespace zetv4 {
namespace single_byte_kernels {

namespace {

#define ZETV4_AVX2 __attribute__((target("avx2"), always_inline)) inline

using Slices = unsigned char[2][8][16];

// The same lookup on 32 codes (__m256i, the slice in both lanes) and on 16
// (__m128i, for the end of a text).
ZETV4_AVX2 void LoadSlice(const unsigned char* slice, __m256i& into) {
  into = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(slice)));
}
ZETV4_AVX2 void LoadSlice(const unsigned char* slice, __m128i& into) {
  into = _mm_loadu_si128(reinterpret_cast<const __m128i*>(slice));
}
ZETV4_AVX2 __m256i Shuffle(__m256i table, __m256i codes) { return _mm256_shuffle_epi8(table, codes); }
ZETV4_AVX2 __m128i Shuffle(__m128i table, __m128i codes) { return _mm_shuffle_epi8(table, codes); }
ZETV4_AVX2 __m256i Xor(__m256i a, __m256i b) { return _mm256_xor_si256(a, b); }
ZETV4_AVX2 __m128i Xor(__m128i a, __m128i b) { return _mm_xor_si128(a, b); }
ZETV4_AVX2 __m256i SubtractSaturated(__m256i a, __m256i b) { return _mm256_subs_epi8(a, b); }
ZETV4_AVX2 __m128i SubtractSaturated(__m128i a, __m128i b) { return _mm_subs_epi8(a, b); }
ZETV4_AVX2 void Splat(unsigned char byte, __m256i& into) { into = _mm256_set1_epi8(static_cast<char>(byte)); }
ZETV4_AVX2 void Splat(unsigned char byte, __m128i& into) { into = _mm_set1_epi8(static_cast<char>(byte)); }

// Whether a code lies in [first, first + span]: code - first, unsigned, at
// most span.
ZETV4_AVX2 bool AnyInRange(__m256i codes, unsigned char first, unsigned char span) {
  const __m256i offset = _mm256_sub_epi8(codes, _mm256_set1_epi8(static_cast<char>(first)));
  const __m256i inside = _mm256_cmpeq_epi8(_mm256_min_epu8(offset, _mm256_set1_epi8(static_cast<char>(span))), offset);
  return _mm256_movemask_epi8(inside) != 0;
}
ZETV4_AVX2 bool AnyInRange(__m128i codes, unsigned char first, unsigned char span) {
  const __m128i offset = _mm_sub_epi8(codes, _mm_set1_epi8(static_cast<char>(first)));
  const __m128i inside = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(static_cast<char>(span))), offset);
  return _mm_movemask_epi8(inside) != 0;
}

template <typename Vector>
ZETV4_AVX2 Vector SliceOf(const Slices& slices, int half, int row) {
  Vector slice;
  LoadSlice(slices[half][row], slice);
  return slice;
}

// The plane's byte of each code; upper = codes ^ 0x80. The 16 partial
// results are XOR-ed as a tree, so that a short text waits for a chain of
// four XORs, not of fifteen.
template <typename Vector>
ZETV4_AVX2 Vector LookUpPlane(const Slices& slices, Vector codes, Vector upper) {
  Vector partial[8];
  partial[0] = Xor(Shuffle(SliceOf<Vector>(slices, 0, 0), codes), Shuffle(SliceOf<Vector>(slices, 1, 0), upper));
#pragma GCC unroll 8
  for (int row = 1; row < 8; ++row) {
    Vector step;
    Splat(static_cast<unsigned char>(16 * row), step);
    partial[row] = Xor(Shuffle(SliceOf<Vector>(slices, 0, row), SubtractSaturated(codes, step)),
                       Shuffle(SliceOf<Vector>(slices, 1, row), SubtractSaturated(upper, step)));
  }
  return Xor(Xor(Xor(partial[0], partial[1]), Xor(partial[2], partial[3])),
             Xor(Xor(partial[4], partial[5]), Xor(partial[6], partial[7])));
}

// The high plane's bytes of a block: looked up when one of its codes needs
// it, else zero.
ZETV4_AVX2 __m256i HighOf(const SingleByteLookup::Planes& planes, __m256i codes, __m256i upper) {
  if (!AnyInRange(codes, planes.highFirst, static_cast<unsigned char>(planes.highLast - planes.highFirst))) {
    return _mm256_setzero_si256();
  }
  return LookUpPlane(planes.highSlices, codes, upper);
}
ZETV4_AVX2 __m128i HighOf(const SingleByteLookup::Planes& planes, __m128i codes, __m128i upper) {
  if (!AnyInRange(codes, planes.highFirst, static_cast<unsigned char>(planes.highLast - planes.highFirst))) {
    return _mm_setzero_si128();
  }
  return LookUpPlane(planes.highSlices, codes, upper);
}

// 32 codes to 32 units. The middle quarters of the codes are swapped first,
// so that the lane-wise unpack of low and high bytes comes out in order.
template <bool kHighPlane>
ZETV4_AVX2 void LookUp32(const SingleByteLookup::Planes& planes, const unsigned char* in, unsigned short* out) {
  const __m256i loaded = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
  const __m256i codes = _mm256_permute4x64_epi64(loaded, 0xD8);
  const __m256i upper = _mm256_xor_si256(codes, _mm256_set1_epi8(static_cast<char>(0x80)));
  const __m256i low = LookUpPlane(planes.lowSlices, codes, upper);
  const __m256i high = kHighPlane ? HighOf(planes, codes, upper) : _mm256_setzero_si256();
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_unpacklo_epi8(low, high));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16), _mm256_unpackhi_epi8(low, high));
}

template <bool kHighPlane>
ZETV4_AVX2 void LookUp16(const SingleByteLookup::Planes& planes, const unsigned char* in, unsigned short* out) {
  const __m128i codes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i upper = _mm_xor_si128(codes, _mm_set1_epi8(static_cast<char>(0x80)));
  const __m128i low = LookUpPlane(planes.lowSlices, codes, upper);
  const __m128i high = kHighPlane ? HighOf(planes, codes, upper) : _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(low, high));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(low, high));
}

// The end of the text is looked up by one block that ends exactly there and
// may overlap the block before: the overlapping units are stored twice with
// the same values. Half a block where that suffices, so that a field of 80
// bytes costs two and a half blocks, not three.
template <bool kHighPlane>
__attribute__((target("avx2"))) void LookUpAll(const SingleByteLookup::Planes& planes, const unsigned char* in,
                                               size_t n, unsigned short* out) {
  size_t i = 0;
  for (; i + 32 <= n; i += 32) LookUp32<kHighPlane>(planes, in + i, out + i);
  const size_t rest = n - i;
  if (rest == 0) return;
  if (rest <= 16) {
    LookUp16<kHighPlane>(planes, in + n - 16, out + n - 16);
  } else if (n >= 32) {
    LookUp32<kHighPlane>(planes, in + n - 32, out + n - 32);
  } else {
    LookUp16<kHighPlane>(planes, in, out);
    LookUp16<kHighPlane>(planes, in + n - 16, out + n - 16);
  }
}

#undef ZETV4_AVX2

}  // namespace

void LookUpAvx2(const SingleByteLookup::Planes& planes, const unsigned char* in, size_t n, unsigned short* out) {
  if (planes.highIsZero)
    LookUpAll<false>(planes, in, n, out);
  else
    LookUpAll<true>(planes, in, n, out);
}

}  // namespace single_byte_kernels
}  // namespace zetv4

#endif  // __x86_64__
