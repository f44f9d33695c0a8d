// trans4 and trans8 on arbitrary words, both directions, against the values
// the two formats define, and the round trips that must be exact.
//
// Input: any bytes, taken as 32-bit and 64-bit words (and one direction code
// that is neither 0 nor 1).
//
// An IBM single is (-1)^s * F/2^24 * 16^(E-64) with a 24-bit fraction F whose
// top hexadecimal digit is not 0 when it is normalised, so F has lz = 0..3
// leading zero bits. An IEEE single holds 24 significant bits, so F shifted
// left by lz fits exactly, with the IEEE exponent e = 4E - 130 - lz. Hence:
//
//   every normalised IBM single with 1 <= 4E - 130 - lz <= 254 (the IEEE
//   normal range) converts to IEEE with status 0, and back to the very same
//   word with status 0.
//
// Outside that range the IEEE result is a denormal, zero or the largest
// finite single, and nothing comes back. An IEEE double's 53 bits always fit
// the IBM double's 56, so every IEEE double with 763 <= e <= 1274 (IBM
// exponent 0..127) converts to IBM with status 0 and back to the same word;
// a normalised IBM double comes back unchanged when the k = 3 - lz bits
// below the 53 that IEEE keeps are zero.
//
// Every other result is checked against the value it stands for: computed in
// long double (64-bit significand, exact for both formats) and rounded to
// nearest even by the hardware.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "ZETV4DataAdminEntries.h"

using namespace zetv4fuzz;

namespace {

constexpr int kIbmToIeee = 0;
constexpr int kIeeeToIbm = 1;

int LeadingZerosOfTopDigit(uint32_t digit) { return digit >= 8 ? 0 : digit >= 4 ? 1 : digit >= 2 ? 2 : 3; }

uint32_t Trans4(uint32_t word, int direction, int& status) {
  status = -1;
  trans4(&word, &direction, &status);
  return word;
}

uint64_t Trans8(uint64_t value, int direction, int& status) {
  // Two host-order words, the high one at byte offset 4: the value in host order here.
  status = -1;
  trans8(&value, &direction, &status);
  return value;
}

float FloatOf(uint32_t word) {
  float value;
  std::memcpy(&value, &word, sizeof value);
  return value;
}
double DoubleOf(uint64_t word) {
  double value;
  std::memcpy(&value, &word, sizeof value);
  return value;
}

// (-1)^s * F/2^24 * 16^(E-64), exact in long double.
long double IbmSingleValue(uint32_t word) {
  const long double magnitude =
      std::ldexp(static_cast<long double>(word & 0x00FFFFFFu), 4 * int((word >> 24) & 0x7F) - 256 - 24);
  return (word & 0x80000000u) ? -magnitude : magnitude;
}
// (-1)^s * F/2^56 * 16^(E-64), exact in long double's 64-bit significand.
long double IbmDoubleValue(uint64_t word) {
  const long double magnitude =
      std::ldexp(static_cast<long double>(word & 0x00FFFFFFFFFFFFFFull), 4 * int((word >> 56) & 0x7F) - 256 - 56);
  return (word & 0x8000000000000000ull) ? -magnitude : magnitude;
}

bool IbmSingleNormalised(uint32_t word) { return ((word >> 20) & 0xF) != 0; }
bool IbmDoubleNormalised(uint64_t word) { return ((word >> 52) & 0xF) != 0; }

void CheckSingleIbmToIeee(uint32_t ibm) {
  int status = 0;
  const uint32_t ieee = Trans4(ibm, kIbmToIeee, status);
  const uint32_t fraction = ibm & 0x00FFFFFFu;
  if (fraction == 0) {
    FUZZ_CHECK(ieee == 0 && status == 0);
    return;
  }
  // The status follows from the value: too large, too small, a denormal, or normal.
  const long double value = IbmSingleValue(ibm);
  const long double magnitude = std::fabs(value);
  int expectedStatus = IbmSingleNormalised(ibm) ? 0 : 4;
  if (magnitude >= std::ldexp(1.0L, 128)) expectedStatus = 7;
  else if (magnitude < std::ldexp(1.0L, -149)) expectedStatus = 5;
  else if (magnitude < std::ldexp(1.0L, -126)) expectedStatus = 6;
  FUZZ_CHECK(status == expectedStatus);
  if (status == 7) {
    FUZZ_CHECK(ieee == ((ibm & 0x80000000u) | 0x7F7FFFFFu));
  } else if (status == 5) {
    FUZZ_CHECK(ieee == 0);
  } else {
    // Exact, or (a denormal) rounded to nearest even, as the hardware rounds.
    const float expected = static_cast<float>(value);
    FUZZ_CHECK(std::memcmp(&expected, &ieee, sizeof ieee) == 0);
  }

  // The round trip of a normalised single in the IEEE normal range.
  if (IbmSingleNormalised(ibm)) {
    const int exponent = 4 * int((ibm >> 24) & 0x7F) - 130 - LeadingZerosOfTopDigit(fraction >> 20);
    if (exponent >= 1 && exponent <= 254) {
      FUZZ_CHECK(status == 0);
      int back = -1;
      FUZZ_CHECK(Trans4(ieee, kIeeeToIbm, back) == ibm);
      FUZZ_CHECK(back == 0);
    }
  }
}

void CheckSingleIeeeToIbm(uint32_t ieee) {
  int status = 0;
  const uint32_t ibm = Trans4(ieee, kIeeeToIbm, status);
  const uint32_t exponent = (ieee >> 23) & 0xFF;
  const uint32_t fraction = ieee & 0x007FFFFFu;
  if ((ieee & 0x7FFFFFFFu) == 0) {
    FUZZ_CHECK(ibm == 0 && status == 0);
  } else if (exponent == 255) {
    FUZZ_CHECK(status == (fraction == 0 ? 1 : 2));
    FUZZ_CHECK(ibm == (fraction == 0 ? (ieee & 0x80000000u) | 0x7FFFFFFFu : 0x7FFFFFFFu));
  } else {
    FUZZ_CHECK(status == (exponent == 0 ? 3 : 0));
    FUZZ_CHECK(IbmSingleNormalised(ibm));
    FUZZ_CHECK((ibm >> 31) == (ieee >> 31));
    // Within half a unit of the IBM result's last place, ties to an even fraction.
    const long double value = FloatOf(ieee);
    const long double got = IbmSingleValue(ibm);
    const long double unit = std::ldexp(1.0L, 4 * int((ibm >> 24) & 0x7F) - 256 - 24);
    const long double error = std::fabs(got - value);
    FUZZ_CHECK(error <= unit / 2);
    if (error == unit / 2) FUZZ_CHECK((ibm & 1u) == 0);
  }
}

void CheckDoubleIbmToIeee(uint64_t ibm) {
  int status = 0;
  const uint64_t ieee = Trans8(ibm, kIbmToIeee, status);
  const uint64_t fraction = ibm & 0x00FFFFFFFFFFFFFFull;
  if (fraction == 0) {
    FUZZ_CHECK(status == 0 && ieee == 0);  // positive zero
    return;
  }
  // Normalising shifts out the leading zero digits; the exponent may not fall below 0.
  const int zeroDigits = (__builtin_clzll(fraction) - 8) / 4;
  const int exponent = static_cast<int>((ibm >> 56) & 0x7F);
  FUZZ_CHECK(status == (zeroDigits == 0 ? 0 : exponent < zeroDigits ? 8 : 4));
  if (status == 8) {
    FUZZ_CHECK(ieee == 0);
    return;
  }
  const double expected = static_cast<double>(IbmDoubleValue(ibm));
  FUZZ_CHECK(std::memcmp(&expected, &ieee, sizeof ieee) == 0);

  if (IbmDoubleNormalised(ibm)) {
    const int k = 3 - LeadingZerosOfTopDigit(static_cast<uint32_t>(fraction >> 52));
    if ((fraction & ((1ull << k) - 1)) == 0) {
      int back = -1;
      FUZZ_CHECK(Trans8(ieee, kIeeeToIbm, back) == ibm);
      FUZZ_CHECK(back == 0);
    }
  }
}

void CheckDoubleIeeeToIbm(uint64_t ieee) {
  int status = 0;
  const uint64_t ibm = Trans8(ieee, kIeeeToIbm, status);
  const uint32_t exponent = static_cast<uint32_t>((ieee >> 52) & 0x7FF);
  const uint64_t fraction = ieee & 0x000FFFFFFFFFFFFFull;
  const uint64_t sign = ieee & 0x8000000000000000ull;
  if ((ieee & 0x7FFFFFFFFFFFFFFFull) == 0) {
    FUZZ_CHECK(status == 0 && ibm == 0);
  } else if (exponent == 2047) {
    FUZZ_CHECK(status == (fraction == 0 ? 1 : 2));
    FUZZ_CHECK(ibm == (fraction == 0 ? sign | 0x7FFFFFFFFFFFFFFFull : 0x7FFFFFFFFFFFFFFFull));
  } else if (exponent == 0) {
    FUZZ_CHECK(status == 3 && ibm == 0);
  } else if (exponent < 763) {
    FUZZ_CHECK(status == 5 && ibm == 0);
  } else if (exponent > 1274) {
    FUZZ_CHECK(status == 7 && ibm == (sign | 0x7FFFFFFFFFFFFFFFull));
  } else {
    // Exact, and exactly back.
    FUZZ_CHECK(status == 0);
    FUZZ_CHECK(IbmDoubleNormalised(ibm));
    FUZZ_CHECK(IbmDoubleValue(ibm) == static_cast<long double>(DoubleOf(ieee)));
    int back = -1;
    FUZZ_CHECK(Trans8(ibm, kIbmToIeee, back) == ieee);
    FUZZ_CHECK(back == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (size_t at = 0; at + 4 <= size; at += 4) {
    uint32_t word;
    std::memcpy(&word, data + at, sizeof word);
    CheckSingleIbmToIeee(word);
    CheckSingleIeeeToIbm(word);
  }
  for (size_t at = 0; at + 8 <= size; at += 8) {
    uint64_t word;
    std::memcpy(&word, data + at, sizeof word);
    CheckDoubleIbmToIeee(word);
    CheckDoubleIeeeToIbm(word);
  }
  // A direction code other than 0 and 1 converts nothing and writes status 0.
  if (size >= 12) {
    int direction;
    std::memcpy(&direction, data + size - 4, sizeof direction);
    if (direction != kIbmToIeee && direction != kIeeeToIbm) {
      uint64_t value;
      std::memcpy(&value, data, sizeof value);
      const uint64_t before = value;
      int status = -1;
      trans4(&value, &direction, &status);
      FUZZ_CHECK(value == before && status == 0);
      status = -1;
      trans8(&value, &direction, &status);
      FUZZ_CHECK(value == before && status == 0);
    }
  }
  return 0;
}
