// trans4 and trans8 against reference conversions written from the two
// formats' definitions: the exact value of the input in double or long double
// arithmetic (exact at these widths), rounded by the hardware's
// round-to-nearest-even, with the converters' replacement rules on top.
//
// Singles: every one of the 2^32 patterns in each direction in an optimised
// build without sanitizers, a deterministic sample of a few million otherwise;
// ZETV4_FULL_REAL_SWEEP=1 asks for the full sweep in any build.
// Doubles: edge patterns (every exponent with fractions near the rounding and
// range limits) and a few million pseudo-random ones.
#include <gtest/gtest.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "ZETV4DataAdminEntries.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZETV4_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define ZETV4_TEST_SANITIZED 1
#endif
#endif

namespace {

template <typename To, typename From>
To BitCast(From from) {
  static_assert(sizeof(To) == sizeof(From), "same width");
  To to;
  memcpy(&to, &from, sizeof to);
  return to;
}

// 2^n, exact, for the exponents the formats reach (|n| <= 400), from a table
// so that the sweeps do not call into the maths library per value.
struct PowersOfTwo {
  double single[801];
  long double extended[801];
  PowersOfTwo() {
    for (int n = -400; n <= 400; ++n) {
      single[n + 400] = std::ldexp(1.0, n);
      extended[n + 400] = std::ldexp(1.0L, n);
    }
  }
};
const PowersOfTwo kPowersOfTwo;
double Pow2(int n) { return kPowersOfTwo.single[n + 400]; }
long double Pow2L(int n) { return kPowersOfTwo.extended[n + 400]; }

// Nearest integer, ties to even, of 0 <= x < 2^52: adding 2^52 leaves no
// fraction bits, so the hardware rounds x there, in its default mode.
double NearestInteger(double x) {
  volatile double shifted = x + 0x1p52;
  return shifted - 0x1p52;
}

struct Outcome32 {
  uint32_t bits;
  int status;
  bool operator==(const Outcome32& other) const { return bits == other.bits && status == other.status; }
};

struct Outcome64 {
  uint64_t bits;  // the high word in bits 63..32
  int status;
  bool operator==(const Outcome64& other) const { return bits == other.bits && status == other.status; }
};

// The exponent of 16 that puts a positive value v in [16^(q-1), 16^q): the
// IBM fraction v / 16^q then lies in [1/16, 1). binary is the exponent with v
// in [2^(binary-1), 2^binary); q is binary / 4 rounded up.
int HexExponentOfBinary(int binary) { return binary >= 0 ? (binary + 3) / 4 : -((-binary) / 4); }
int HexExponent(long double v) {
  int binary;
  std::frexp(v, &binary);
  return HexExponentOfBinary(binary);
}
// The same for a positive normal double, read off its exponent field.
int HexExponent(double v) {
  uint64_t bits;
  memcpy(&bits, &v, sizeof bits);
  return HexExponentOfBinary(static_cast<int>((bits >> 52) & 0x7FF) - 1022);
}

// ---- IBM single to IEEE single -------------------------------------------
// Value F * 2^(4(E-64)-24): 24 bits and an exponent well inside the double
// range, so the double is exact and the cast to float rounds once.
Outcome32 ReferenceIbmToIeeeSingle(uint32_t word) {
  const uint32_t fraction = word & 0x00FFFFFFu;
  if (fraction == 0) return {0, 0};
  const uint32_t sign = word & 0x80000000u;
  const int exponent = static_cast<int>((word >> 24) & 0x7Fu);
  const double magnitude = static_cast<double>(fraction) * Pow2(4 * (exponent - 64) - 24);
  if (magnitude >= 0x1p128) return {sign | 0x7F7FFFFFu, 7};
  if (magnitude < 0x1p-149) return {0, 5};  // below the smallest denormal: zero, not rounded up
  const uint32_t rounded = BitCast<uint32_t>(static_cast<float>(magnitude));
  if (magnitude < 0x1p-126) return {sign | rounded, 6};
  return {sign | rounded, fraction < 0x00100000u ? 4 : 0};
}

// ---- IEEE single to IBM single -------------------------------------------
uint32_t NearestIbmSingle(double magnitude) {
  int q = HexExponent(magnitude);
  double fraction = NearestInteger(magnitude * Pow2(24 - 4 * q));  // exact scaling, one rounding
  if (fraction == 0x1p24) {
    fraction = 0x1p20;
    ++q;
  }
  return (static_cast<uint32_t>(q + 64) << 24) | static_cast<uint32_t>(fraction);
}

Outcome32 ReferenceIeeeToIbmSingle(uint32_t word) {
  const float value = BitCast<float>(word);
  const uint32_t sign = word & 0x80000000u;
  if (std::isnan(value)) return {0x7FFFFFFFu, 2};
  if (std::isinf(value)) return {sign | 0x7FFFFFFFu, 1};
  if (value == 0.0f) return {0, 0};
  const int status = std::fpclassify(value) == FP_SUBNORMAL ? 3 : 0;
  return {sign | NearestIbmSingle(std::fabs(static_cast<double>(value))), status};
}

// ---- IBM double to IEEE double -------------------------------------------
// 56-bit fraction: exact in long double (64-bit significand), cast to double
// rounds once.
Outcome64 ReferenceIbmToIeeeDouble(uint64_t bits) {
  const uint64_t fraction = bits & 0x00FFFFFFFFFFFFFFu;
  if (fraction == 0) return {0, 0};
  const uint64_t sign = bits & 0x8000000000000000u;
  const int exponent = static_cast<int>((bits >> 56) & 0x7Fu);
  int zeroDigits = 0;
  while ((fraction >> (52 - 4 * zeroDigits)) == 0) ++zeroDigits;
  if (exponent - zeroDigits < 0) return {0, 8};
  const long double magnitude = static_cast<long double>(fraction) * Pow2L(4 * (exponent - 64) - 56);
  const uint64_t rounded = BitCast<uint64_t>(static_cast<double>(magnitude));
  return {sign | rounded, zeroDigits != 0 ? 4 : 0};
}

// ---- IEEE double to IBM double -------------------------------------------
Outcome64 ReferenceIeeeToIbmDouble(uint64_t bits) {
  const double value = BitCast<double>(bits);
  const uint64_t sign = bits & 0x8000000000000000u;
  const uint64_t largest = 0x7FFFFFFFFFFFFFFFu;
  if (std::isnan(value)) return {largest, 2};
  if (std::isinf(value)) return {sign | largest, 1};
  if (value == 0.0) return {0, 0};
  if (std::fpclassify(value) == FP_SUBNORMAL) return {0, 3};
  const long double magnitude = std::fabs(static_cast<long double>(value));
  if (magnitude < Pow2L(-260)) return {0, 5};  // below 16^-65, the smallest normalised IBM double
  const int q = HexExponent(magnitude);
  if (q + 64 > 127) return {sign | largest, 7};
  const long double fraction = magnitude * Pow2L(56 - 4 * q);
  EXPECT_EQ(fraction, std::floor(fraction)) << "an IEEE double is exact in IBM's 56 bits";
  return {sign | (static_cast<uint64_t>(q + 64) << 56) | static_cast<uint64_t>(fraction), 0};
}

Outcome32 Trans4(uint32_t word, int direction) {
  int status = -1;
  trans4(&word, &direction, &status);
  return {word, status};
}

Outcome64 Trans8(uint64_t bits, int direction) {
  unsigned char bytes[8];
  const uint32_t high = static_cast<uint32_t>(bits >> 32), low = static_cast<uint32_t>(bits);
  memcpy(bytes, &low, 4);
  memcpy(bytes + 4, &high, 4);
  int status = -1;
  trans8(bytes, &direction, &status);
  uint32_t newHigh, newLow;
  memcpy(&newLow, bytes, 4);
  memcpy(&newHigh, bytes + 4, 4);
  return {(static_cast<uint64_t>(newHigh) << 32) | newLow, status};
}

// Mismatches found by a sweep, the first few kept for the message.
struct Mismatches {
  std::atomic<uint64_t> count{0};
  std::vector<uint64_t> firstInputs;
};

bool FullSweepWanted() {
  const char* asked = getenv("ZETV4_FULL_REAL_SWEEP");
  if (asked != nullptr && asked[0] == '1') return true;
#if defined(__OPTIMIZE__) && !defined(ZETV4_TEST_SANITIZED)
  return true;
#else
  return false;
#endif
}

// Runs agrees over [0, total) of patterns given by pattern(i), on a few threads.
template <typename Pattern, typename Agrees>
void Sweep(uint64_t total, Pattern pattern, Agrees agrees, Mismatches& found) {
  const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::vector<uint64_t>> firsts(threads);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      const uint64_t begin = total * t / threads, end = total * (t + 1) / threads;
      uint64_t local = 0;
      for (uint64_t i = begin; i < end; ++i) {
        const uint32_t word = pattern(i);
        if (!agrees(word)) {
          if (firsts[t].size() < 8) firsts[t].push_back(word);
          ++local;
        }
      }
      found.count += local;
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (const auto& first : firsts) found.firstInputs.insert(found.firstInputs.end(), first.begin(), first.end());
}

// The sample for builds that cannot sweep everything: each sign and exponent
// with the fractions at the edges (small, around the top digit, all ones) and
// a spread of others, 8192 per exponent.
uint32_t SamplePattern(uint64_t i) {
  const uint32_t top = static_cast<uint32_t>(i >> 13) << 23;  // sign and 8 exponent bits
  const uint32_t k = static_cast<uint32_t>(i & 0x1FFFu);
  uint32_t fraction;
  if (k < 64) {
    fraction = k;
  } else if (k < 128) {
    fraction = 0x7FFFFFu - (k - 64);
  } else if (k < 192) {
    fraction = 0x0FFFE0u + (k - 128);  // across the IBM top-digit boundary
  } else {
    fraction = (k * 2654435761u) & 0x7FFFFFu;
  }
  return top | fraction;
}

template <typename Agrees>
void RunSingleSweep(Agrees agrees, const char* what) {
  Mismatches found;
  if (FullSweepWanted()) {
    Sweep(uint64_t{1} << 32, [](uint64_t i) { return static_cast<uint32_t>(i); }, agrees, found);
  } else {
    Sweep(uint64_t{512} << 13, SamplePattern, agrees, found);
  }
  EXPECT_EQ(found.count.load(), 0u) << what;
  for (uint64_t input : found.firstInputs) ADD_FAILURE() << what << " differs for " << std::hex << input;
}

TEST(RealFormatsReference, EveryIbmSingleToIeee) {
  RunSingleSweep([](uint32_t w) { return Trans4(w, 0) == ReferenceIbmToIeeeSingle(w); }, "IBM to IEEE single");
}

TEST(RealFormatsReference, EveryIeeeSingleToIbm) {
  RunSingleSweep([](uint32_t w) { return Trans4(w, 1) == ReferenceIeeeToIbmSingle(w); }, "IEEE to IBM single");
}

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// Fractions that sit on the rounding and normalisation edges of a 56- or
// 52-bit field: small values, all ones, each single bit, runs of low bits
// around the dropped three, and each leading-zero count.
std::vector<uint64_t> EdgeFractions(int width) {
  const uint64_t mask = (uint64_t{1} << width) - 1;
  std::vector<uint64_t> fractions;
  for (uint64_t low = 0; low < 32; ++low) {
    fractions.push_back(low);
    fractions.push_back(mask - low);
    fractions.push_back((mask >> 1) + 1 + low);  // top bit and small low bits
  }
  for (int bit = 0; bit < width; ++bit) {
    const uint64_t one = uint64_t{1} << bit;
    fractions.push_back(one);
    fractions.push_back(one | 0xF);
    fractions.push_back(one | 0x4);
    fractions.push_back(one | 0xC);
    fractions.push_back((one << 1) - 1);  // all ones below and including bit
  }
  return fractions;
}

void CheckDoubles(const std::vector<uint64_t>& patterns, int direction) {
  int failures = 0;
  for (uint64_t bits : patterns) {
    const Outcome64 got = Trans8(bits, direction);
    const Outcome64 want = direction == 0 ? ReferenceIbmToIeeeDouble(bits) : ReferenceIeeeToIbmDouble(bits);
    if (!(got == want) && ++failures <= 8) {
      ADD_FAILURE() << std::hex << "direction " << direction << " input " << bits << ": got " << got.bits
                    << " status " << got.status << ", want " << want.bits << " status " << want.status;
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(RealFormatsReference, IbmDoublesAtTheEdgesAndAtRandom) {
  std::vector<uint64_t> patterns;
  const std::vector<uint64_t> fractions = EdgeFractions(56);
  for (uint64_t top = 0; top < 256; ++top) {  // sign and every exponent
    for (uint64_t fraction : fractions) patterns.push_back((top << 56) | fraction);
  }
  uint64_t state = 6;
  for (int i = 0; i < 4000000; ++i) {
    uint64_t bits = SplitMix64(state);
    // Every fourth one with leading zero digits, so that status 4 and 8 come up.
    if ((i & 3) == 0) bits = (bits & 0xFF00000000000000u) | ((bits & 0x00FFFFFFFFFFFFFFu) >> ((i >> 2) % 56));
    patterns.push_back(bits);
  }
  CheckDoubles(patterns, 0);
}

TEST(RealFormatsReference, IeeeDoublesAtTheEdgesAndAtRandom) {
  std::vector<uint64_t> patterns;
  const std::vector<uint64_t> fractions = EdgeFractions(52);
  for (uint64_t top = 0; top < 4096; ++top) {  // sign and every exponent
    for (uint64_t fraction : fractions) patterns.push_back((top << 52) | fraction);
  }
  uint64_t state = 7;
  for (int i = 0; i < 4000000; ++i) {
    uint64_t bits = SplitMix64(state);
    // Half of them with an exponent inside the IBM range (763..1274).
    if (i & 1) bits = (bits & 0x800FFFFFFFFFFFFFu) | ((763 + (bits >> 52) % 512) << 52);
    patterns.push_back(bits);
  }
  CheckDoubles(patterns, 1);
}

}  // namespace
