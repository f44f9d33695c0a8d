// The real-format conversions of ZETV4RealFormats.h on the values real data
// are nearly all made of: zero, and normalised IBM or normal IEEE numbers
// whose result is normal. Written without branches, so that the array
// converters' loops vectorise; every other value is flagged and converted by
// the exact routine. On the values they do not flag the results equal the
// exact routine's bit for bit, with status kRealConverted.
//
// Each returns the converted host-order word and sets outside to non-zero
// when the word needs the exact routine instead (the result is then
// meaningless). Masks are made by arithmetic rather than compares where a
// 64-bit compare would stop SSE2 from vectorising: for 0 <= x < 2^(w-1),
// (0 - x) >> (w-1) is 1 exactly when x != 0, and 0 - bit is all ones for a
// set bit, zero for a clear one.
#ifndef ZETV4REALCOMMONCASE_H
#define ZETV4REALCOMMONCASE_H

#include <stdint.h>

#include "modeldata/ZETV4RealFormats.h"

#define ZETV4_REAL_KERNEL __attribute__((always_inline)) inline

namespace zetv4real {

constexpr uint64_t kSignBit64 = uint64_t{1} << 63;

// All ones when x (below 2^31, or 2^63) is not zero, else zero.
ZETV4_REAL_KERNEL uint32_t NonZeroMask(uint32_t x) { return 0u - ((0u - x) >> 31); }
ZETV4_REAL_KERNEL uint64_t NonZeroMask(uint64_t x) { return uint64_t{0} - ((uint64_t{0} - x) >> 63); }

// IBM single to IEEE single. Normalising the IBM fraction F takes 0..3
// doublings until bit 23 is set, each one less in e; starting from
// e - 1 = 4E - 131 gives the exact routine's e = 4E - 130 - leadingZeros.
// A fraction still without bit 23 after three doublings is unnormalised.
ZETV4_REAL_KERNEL uint32_t IbmToIeeeSingleCommon(uint32_t word, uint32_t& outside) {
  const uint32_t fraction = word & 0x00FFFFFFu;
  uint32_t normalised = fraction;
  uint32_t exponentLessOne = 4u * ((word >> 24) & 0x7Fu) - 131u;
  for (int step = 0; step < 3; ++step) {
    const uint32_t clear = ((normalised >> 23) & 1u) - 1u;  // all ones while bit 23 is clear
    normalised += normalised & clear;
    exponentLessOne += clear;  // minus one where doubled
  }
  const uint32_t nonZero = NonZeroMask(fraction);
  // Unnormalised, or 1 <= e <= 254 fails (e - 1 wraps below 0 as unsigned).
  const uint32_t unnormalised = ((normalised >> 23) & 1u) ^ 1u;
  const uint32_t outOfRange = exponentLessOne >= 254u ? 1u : 0u;
  outside = (unnormalised | outOfRange) & nonZero;
  return ((word & kSignBit) | ((exponentLessOne << 23) + normalised)) & nonZero;
}

// IEEE single to IBM single, normal inputs (1 <= e <= 254) and zero. The
// scaling by 2^r, r = t mod 4, is one conditional doubling and one
// conditional quadrupling instead of a shift by a per-value amount.
ZETV4_REAL_KERNEL uint32_t IeeeToIbmSingleCommon(uint32_t word, uint32_t& outside) {
  const uint32_t magnitude = word & ~kSignBit;
  const uint32_t biased = magnitude >> 23;
  const uint32_t t = biased + 133u;
  uint32_t scaled = (word & 0x007FFFFFu) | 0x00800000u;
  scaled += scaled & (0u - (t & 1u));
  scaled += (scaled + scaled + scaled) & (0u - ((t >> 1) & 1u));
  const uint32_t ibmFraction = (scaled + 3u + ((scaled >> 3) & 1u)) >> 3;
  const uint32_t nonZero = NonZeroMask(magnitude);
  outside = (biased - 1u >= 254u ? 1u : 0u) & nonZero;
  return ((word & kSignBit) | ((t >> 2) << 24) | ibmFraction) & nonZero;
}

// IBM double to IEEE double, on the element as one host-order 64-bit word
// (high word in bits 32..63). Doublings until bit 55 is set, as in the
// single case; e - 1 = 4E + 763 + k - 1 with k = 3 - leadingZeros starts at
// 4E + 765. Every normalised IBM double has a normal IEEE result.
ZETV4_REAL_KERNEL uint64_t IbmToIeeeDoubleCommon(uint64_t word, uint64_t& outside) {
  const uint64_t fraction = word & 0x00FFFFFFFFFFFFFFu;
  uint64_t normalised = fraction;
  uint64_t exponentLessOne = 4u * ((word >> 56) & 0x7Fu) + 765u;
  for (int step = 0; step < 3; ++step) {
    const uint64_t clear = ((normalised >> 55) & 1u) - 1u;
    normalised += normalised & clear;
    exponentLessOne += clear;
  }
  // Still no bit 55: unnormalised, flagged unless zero.
  outside = normalised & (((normalised >> 55) & 1u) - 1u);
  const uint64_t significand = (normalised + 3u + ((normalised >> 3) & 1u)) >> 3;
  return ((word & kSignBit64) | ((exponentLessOne << 52) + significand)) & NonZeroMask(fraction);
}

// IEEE double to IBM double, for 0 <= t = e - 763 < 512 (E = t >> 2 in
// 0..127) and zero; t wraps above 511 as unsigned below e = 763.
ZETV4_REAL_KERNEL uint64_t IeeeToIbmDoubleCommon(uint64_t word, uint64_t& outside) {
  const uint64_t magnitude = word & ~kSignBit64;
  const uint64_t t = (magnitude >> 52) - 763u;
  uint64_t scaled = (word & 0x000FFFFFFFFFFFFFu) | (uint64_t{1} << 52);
  scaled += scaled & (uint64_t{0} - (t & 1u));
  scaled += (scaled + scaled + scaled) & (uint64_t{0} - ((t >> 1) & 1u));
  const uint64_t nonZero = NonZeroMask(magnitude);
  outside = (t >> 9) & nonZero;
  return ((word & kSignBit64) | ((t >> 2) << 56) | scaled) & nonZero;
}

}  // namespace zetv4real

#endif
