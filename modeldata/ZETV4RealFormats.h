// Conversion of single reals between IBM System/370 hexadecimal floating point
// and IEEE 754, on host-order words, with integer operations only. Inline so
// that the array converters run the same code inside their loops as trans4
// and trans8 run for one value.
//
// The formats (sign s, biased exponent, fraction):
//   IBM single   s | E:7 (excess 64, power of 16) | F:24   value F/2^24 * 16^(E-64)
//   IBM double   s | E:7                          | F:56   value F/2^56 * 16^(E-64)
//   IEEE single  s | e:8 (excess 127, power of 2) | f:23   value 1.f * 2^(e-127)
//   IEEE double  s | e:11 (excess 1023)           | f:52   value 1.f * 2^(e-1023)
// An IBM number is normalised when the top hexadecimal digit of F is not zero;
// it has no infinity, NaN or denormal.
#ifndef ZETV4REALFORMATS_H
#define ZETV4REALFORMATS_H

#include <stdint.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zetv4real {

// Status of one conversion, as trans4 and trans8 report it.
enum RealStatus : int {
  kRealConverted = 0,        // also: the input was zero
  kRealInfinity = 1,         // IEEE infinity: largest IBM magnitude with its sign
  kRealNaN = 2,              // IEEE NaN: largest positive IBM magnitude
  kRealDenormalInput = 3,    // IEEE denormal: converted (single) or zero (double)
  kRealNotNormalised = 4,    // IBM input normalised first
  kRealTooSmall = 5,         // replaced by positive zero
  kRealDenormalResult = 6,   // IBM single became an IEEE denormal
  kRealTooLarge = 7,         // replaced by the largest finite magnitude
  kRealExponentBelowZero = 8 // IBM double not normalised, exponent fell below 0
};

// Direction codes of trans4 and trans8.
enum RealDirection : int { kIbmToIeee = 0, kIeeeToIbm = 1 };

constexpr uint32_t kSignBit = 0x80000000u;
constexpr uint32_t kLargestIeeeSingle = 0x7F7FFFFFu;
constexpr uint32_t kLargestIbmHigh = 0x7FFFFFFFu;  // also the largest IBM single
constexpr uint32_t kLargestIbmLow = 0xFFFFFFFFu;

// Real data are nearly all normal numbers: their path is the one laid out
// straight, the replacements branch away.
inline bool Likely(bool condition) { return __builtin_expect(condition, true); }

// Leading zero bits of a non-zero fraction of 24 (or 56) bits. A normalised
// fraction, whose top hexadecimal digit d is 1..15, has 0..3 of them, counted
// by comparisons; only an unnormalised one needs a bit scan, which is slow on
// some processors.
inline int LeadingZerosInDigit(uint32_t digit) { return (digit < 8) + (digit < 4) + (digit < 2); }
inline int LeadingZerosOf24(uint32_t fraction) {
  const uint32_t digit = fraction >> 20;
  if (Likely(digit != 0)) return LeadingZerosInDigit(digit);
  return __builtin_clz(fraction) - 8;
}
inline int LeadingZerosOf56(uint64_t fraction) {
  const uint32_t digit = static_cast<uint32_t>(fraction >> 52);
  if (Likely(digit != 0)) return LeadingZerosInDigit(digit);
  return __builtin_clzll(fraction) - 8;
}

// IBM single to IEEE single.
//
// With F shifted left until its bit 23 is set, IEEE needs
//   F/2^23 * 2^(e-127) = F/2^24 * 2^(4E-256), so e = 4E - 130.
// Each leading zero bit shifted out costs one from e: a hexadecimal digit
// (F*16, E-1) costs four and a single bit one, so normalising the IBM number
// and then the binary significand together is e = 4E - 130 - leadingZeros.
// Every shift here is at most 23, below the word width. The only rounding is
// in the denormal range, where bits fall off the right.
inline uint32_t IbmToIeeeSingle(uint32_t word, int& status) {
  uint32_t fraction = word & 0x00FFFFFFu;
  if (fraction == 0) {
    status = kRealConverted;
    return 0;
  }
  const uint32_t sign = word & kSignBit;
  const int leadingZeros = LeadingZerosOf24(fraction);
  fraction <<= leadingZeros;  // bit 23 set, still below 2^24
  const int exponent = 4 * static_cast<int>((word >> 24) & 0x7Fu) - 130 - leadingZeros;
  status = leadingZeros >= 4 ? kRealNotNormalised : kRealConverted;

  if (Likely(static_cast<unsigned>(exponent - 1) < 254u)) {
    // 1 <= e <= 254: exact. Adding F (bit 23 set) to (e-1) << 23 puts e in
    // bits 30..23 and leaves the 23 fraction bits below it.
    return sign | ((static_cast<uint32_t>(exponent - 1) << 23) + fraction);
  }
  if (exponent >= 255) {
    status = kRealTooLarge;
    return sign | kLargestIeeeSingle;
  }
  // The denormal m * 2^-149 equals F/2^23 * 2^(e-127) for m = F * 2^(e-1),
  // that is F shifted right by 1 - e. For e = -22 the shift is 23 and m is
  // 1 before rounding. Below that the value is under 2^-149 and becomes zero,
  // even from just above 2^-150, where rounding alone would give the smallest
  // denormal: the bound is -22, not -23.
  if (exponent < -22) {
    status = kRealTooSmall;
    return 0;
  }
  const int shift = 1 - exponent;  // 1..23
  const uint32_t half = 1u << (shift - 1);
  const uint32_t kept = fraction >> shift;
  // Round to nearest, ties to even: adding half - 1 carries exactly when the
  // dropped bits exceed half, adding the kept lowest bit too carries a tie
  // only onto an odd m. A carry into bit 23 is the smallest normal single.
  const uint32_t rounded = (fraction + (half - 1) + (kept & 1u)) >> shift;
  status = kRealDenormalResult;
  return sign | rounded;
}

#if defined(__SSE2__)
// Byte reversal of four 32-bit lanes: the bytes of each 16-bit half swap, then
// the two halves.
inline __m128i ReversedLanes(__m128i words) {
  const __m128i halves = _mm_or_si128(_mm_slli_epi16(words, 8), _mm_srli_epi16(words, 8));
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(halves, 0xB1), 0xB1);
}

// IbmToIeeeSingle on four lanes at once, for the array converter. It covers
// zero and normalised inputs with normal results, which is nearly all real
// data, and returns false, with result unset, when any lane needs more: an
// unnormalised fraction or a result outside the normal range. Normalised, a
// fraction has at most three leading zero bits; each of three steps doubles
// the lanes whose bit 23 is still clear and takes one from their exponent (a
// compare gives -1 there).
inline bool IbmToIeeeSingleNormal4(__m128i words, __m128i& result) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i bit23 = _mm_set1_epi32(0x00800000);
  __m128i fraction = _mm_and_si128(words, _mm_set1_epi32(0x00FFFFFF));
  const __m128i isZero = _mm_cmpeq_epi32(fraction, zero);
  // e - 1 = 4E - 131 before the steps: bits 30..24 shifted to 8..2.
  __m128i exponent = _mm_sub_epi32(_mm_and_si128(_mm_srli_epi32(words, 22), _mm_set1_epi32(0x1FC)),
                                   _mm_set1_epi32(131));
  for (int step = 0; step < 3; ++step) {
    const __m128i clear = _mm_cmpgt_epi32(bit23, fraction);
    fraction = _mm_add_epi32(fraction, _mm_and_si128(fraction, clear));
    exponent = _mm_add_epi32(exponent, clear);
  }
  // Outside the fast path: bit 23 still clear (unnormalised), or e - 1
  // outside 0..253; zero lanes excepted.
  const __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(bit23, fraction),
                                       _mm_or_si128(_mm_cmpgt_epi32(exponent, _mm_set1_epi32(253)),
                                                    _mm_cmpgt_epi32(zero, exponent)));
  if (_mm_movemask_epi8(_mm_andnot_si128(isZero, outside)) != 0) return false;
  const __m128i sign = _mm_and_si128(words, _mm_set1_epi32(static_cast<int>(kSignBit)));
  const __m128i converted = _mm_or_si128(sign, _mm_add_epi32(_mm_slli_epi32(exponent, 23), fraction));
  result = _mm_andnot_si128(isZero, converted);
  return true;
}
#endif

// IEEE single to IBM single.
//
// A normal IEEE value is M * 2^(e-150) with M the 24-bit significand. IBM
// needs F * 2^(4E-280) (F/2^24 * 16^(E-64)). With t = e + 133 = 4E + r
// (E = t >> 2, r = t mod 4) and F = M * 2^(r-3) both sides agree, and F's top
// bit lands in bits 23..20: normalised. For 1 <= e <= 254, E lies in 33..96:
// no overflow or underflow. Rounding happens when r < 3 drops 3 - r bits.
inline uint32_t IeeeToIbmSingle(uint32_t word, int& status) {
  const uint32_t sign = word & kSignBit;
  const uint32_t fraction = word & 0x007FFFFFu;
  const uint32_t biased = (word >> 23) & 0xFFu;

  if (Likely(biased - 1u < 254u)) {  // 1 <= e <= 254
    status = kRealConverted;
    const uint32_t significand = fraction | 0x00800000u;
    const uint32_t t = biased + 133u;
    const uint32_t ibmExponent = t >> 2;
    // Scale by 2^r first (exact, below 2^27), then drop three bits rounding
    // to nearest even: + 3 carries when the dropped bits exceed half, + the
    // kept lowest bit carries a tie onto an odd value. For r = 3 the dropped
    // bits are zero and nothing carries. The result stays below 2^24.
    const uint32_t scaled = significand << (t & 3u);
    const uint32_t ibmFraction = (scaled + 3u + ((scaled >> 3) & 1u)) >> 3;
    return sign | (ibmExponent << 24) | ibmFraction;
  }
  if (biased == 0xFFu) {
    if (fraction == 0) {
      status = kRealInfinity;
      return sign | kLargestIbmHigh;
    }
    status = kRealNaN;
    return kLargestIbmHigh;
  }
  if (fraction == 0) {
    status = kRealConverted;
    return 0;  // a negative zero loses its sign
  }
  // Denormal f * 2^-149. With E = 33, F * 2^-148 needs F = f / 2 (one bit
  // dropped, rounded to nearest even); f >= 2^21 keeps F normalised. Smaller f
  // take E = 32 and F = f * 8 (exact), then hexadecimal digits move up.
  status = kRealDenormalInput;
  if (fraction & 0x00600000u) {
    const uint32_t rounded = (fraction + ((fraction >> 1) & 1u)) >> 1;
    return sign | (33u << 24) | rounded;
  }
  uint32_t ibmFraction = fraction << 3;  // below 2^24
  const int hexDigits = LeadingZerosOf24(ibmFraction) >> 2;
  ibmFraction <<= 4 * hexDigits;
  return sign | (static_cast<uint32_t>(32 - hexDigits) << 24) | ibmFraction;
}

// A 64-bit real as its two host-order words: high holds the sign, the
// exponent and the top of the fraction.
struct RealWords {
  uint32_t high;
  uint32_t low;
};

// IBM double to IEEE double.
//
// After normalisation the top bit of the 56-bit fraction F is at 52 + k,
// k = 0..3. The 53-bit significand is F >> k (rounded), and
//   sig/2^52 * 2^(e-1023) = F/2^56 * 2^(4E-256)  gives  e = 4E + 763 + k.
// E ends in 0..127, so e lies in 763..1274 (1275 after a rounding carry):
// always a normal double. The only rounding is of the k dropped bits.
inline RealWords IbmToIeeeDouble(RealWords value, int& status) {
  uint64_t fraction = (static_cast<uint64_t>(value.high & 0x00FFFFFFu) << 32) | value.low;
  if (fraction == 0) {
    status = kRealConverted;
    return RealWords{0, 0};  // the high word cleared; the low word is zero already
  }
  const uint32_t sign = value.high & kSignBit;
  const int leadingZeros = LeadingZerosOf56(fraction);
  const int hexDigits = leadingZeros >> 2;
  const int ibmExponent = static_cast<int>((value.high >> 24) & 0x7Fu) - hexDigits;
  if (ibmExponent < 0) {
    status = kRealExponentBelowZero;
    return RealWords{0, 0};
  }
  status = hexDigits != 0 ? kRealNotNormalised : kRealConverted;
  // Shift the fraction left by all its leading zeros (at most 55, below the
  // 64-bit width; the top bit then at 55), so that the k = 3 - (zeros mod 4)
  // bits to drop always lie in the lowest three, above 3 - k zero bits; drop
  // three rounding to nearest even as in the single case. 64-bit integers
  // hold the 56-bit fraction whole; the result is the same as with the two
  // 32-bit words and a carry between them.
  fraction <<= leadingZeros;
  const int k = 3 - (leadingZeros & 3);
  const uint64_t significand = (fraction + 3u + ((fraction >> 3) & 1u)) >> 3;
  // significand has bit 52 set, or is exactly 2^53 after a carry. Adding it
  // to (e-1) << 52 places e and the 52 fraction bits; a carry to 2^53 becomes
  // e + 1 with a zero fraction by itself.
  const uint64_t exponent = static_cast<uint64_t>(4 * ibmExponent + 763 + k);
  const uint64_t bits = ((exponent - 1) << 52) + significand;
  return RealWords{sign | static_cast<uint32_t>(bits >> 32), static_cast<uint32_t>(bits)};
}

// IEEE double to IBM double.
//
// A normal double is sig * 2^(e-1075) with the 53-bit significand sig; IBM
// needs F * 2^(4E-312). With t = e - 763 = 4E + r and F = sig << r both agree,
// F's top bit lands at 52 + r, in its top hexadecimal digit: normalised and
// exact (53 + 3 bits fit 56). t < 0 is below the smallest normalised IBM
// double 16^-65 = 2^-260 (e = 763); E > 127 is at or above 16^63 = 2^252,
// just above the largest IBM double (1 - 16^-14) * 16^63.
inline RealWords IeeeToIbmDouble(RealWords value, int& status) {
  const uint32_t sign = value.high & kSignBit;
  const uint32_t biased = (value.high >> 20) & 0x7FFu;
  const uint64_t fraction = (static_cast<uint64_t>(value.high & 0x000FFFFFu) << 32) | value.low;
  const int t = static_cast<int>(biased) - 763;

  if (Likely(static_cast<unsigned>(t) < 512u)) {  // 0 <= E <= 127
    status = kRealConverted;
    const uint32_t ibmExponent = static_cast<uint32_t>(t) >> 2;
    const uint64_t ibmFraction = (fraction | (uint64_t{1} << 52)) << (t & 3);
    return RealWords{sign | (ibmExponent << 24) | static_cast<uint32_t>(ibmFraction >> 32),
                     static_cast<uint32_t>(ibmFraction)};
  }
  if (biased == 0x7FFu) {
    if (fraction == 0) {
      status = kRealInfinity;
      return RealWords{sign | kLargestIbmHigh, kLargestIbmLow};
    }
    status = kRealNaN;
    return RealWords{kLargestIbmHigh, kLargestIbmLow};
  }
  if (biased == 0) {
    // Zero (positive whatever its sign) or a denormal, both zero in IBM.
    status = fraction == 0 ? kRealConverted : kRealDenormalInput;
    return RealWords{0, 0};
  }
  if (t < 0) {
    status = kRealTooSmall;
    return RealWords{0, 0};
  }
  status = kRealTooLarge;
  return RealWords{sign | kLargestIbmHigh, kLargestIbmLow};
}

}  // namespace zetv4real

#endif
