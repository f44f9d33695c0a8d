// trans4, trans8 and power on the known values of the two real formats, and
// the rounding and replacement rules at their edges.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <cmath>

#include "ZETV4DataAdminEntries.h"

namespace {

struct Single {
  uint32_t input;
  int direction;
  uint32_t expected;
  int status;
};

uint32_t Trans4(uint32_t word, int direction, int& status) {
  status = -1;
  trans4(&word, &direction, &status);
  return word;
}

TEST(Trans4, KnownValuesInBothDirections) {
  const Single cases[] = {
      // IBM to IEEE
      {0x41100000u, 0, 0x3F800000u, 0},  // 1.0
      {0xC276A000u, 0, 0xC2ED4000u, 0},  // -118.625
      {0x42010000u, 0, 0x3F800000u, 4},  // 1.0 not normalised
      {0x80000000u, 0, 0x00000000u, 0},  // zero fraction, negative sign
      {0x41000000u, 0, 0x00000000u, 0},  // zero fraction, any exponent
      {0x7FFFFFFFu, 0, 0x7F7FFFFFu, 7},  // too large
      {0xFFFFFFFFu, 0, 0xFF7FFFFFu, 7},  // too large, sign kept
      {0x00100000u, 0, 0x00000000u, 5},  // too small
      {0x80100000u, 0, 0x00000000u, 5},  // too small gives positive zero
      {0x20100000u, 0, 0x00020000u, 6},  // denormal, exact
      {0x1B800000u, 0, 0x00000001u, 6},  // smallest denormal (e = -22)
      {0x1B7FFFFFu, 0, 0x00000000u, 5},  // just below it: zero, not rounded up
      {0x9B800000u, 0, 0x80000001u, 6},  // negative denormal keeps its sign
      {0x1BC00000u, 0, 0x00000002u, 6},  // 1.5 ulp: tie, up to even
      {0x1C500000u, 0, 0x0000000Au, 6},  // exact 10 ulp
      {0x1C540000u, 0, 0x0000000Au, 6},  // 10.5 ulp: tie, stays even
      {0x1C5C0000u, 0, 0x0000000Cu, 6},  // 11.5 ulp: tie, up to even
      {0x1C540001u, 0, 0x0000000Bu, 6},  // just above the tie: up
      {0x21200000u, 0, 0x00400000u, 6},  // e = 0: the largest denormal exponent
      {0x21400000u, 0, 0x00800000u, 0},  // e = 1: the smallest normal
      {0x60FFFFFFu, 0, 0x7F7FFFFFu, 0},  // largest IEEE single, exact
      {0x61100000u, 0, 0x7F7FFFFFu, 7},  // 2^128
      {0x02010000u, 0, 0x00000000u, 5},  // not normalised and too small: 5, not 4
      {0x22010000u, 0, 0x00200000u, 6},  // not normalised denormal: 6
      {0x7F0FFFFFu, 0, 0x7F7FFFFFu, 7},  // not normalised and too large: 7
      {0x00000001u, 0, 0x00000000u, 5},  // exponent below zero during normalisation
      // IEEE to IBM
      {0x3F800000u, 1, 0x41100000u, 0},
      {0xC2ED4000u, 1, 0xC276A000u, 0},
      {0x3DCCCCCDu, 1, 0x4019999Au, 0},  // 0.1
      {0x3F800003u, 1, 0x41100000u, 0},  // rounds down
      {0x3F800006u, 1, 0x41100001u, 0},  // rounds up
      {0x3F800004u, 1, 0x41100000u, 0},  // tie, stays even
      {0x3F80000Cu, 1, 0x41100002u, 0},  // tie, up to even
      {0x40000001u, 1, 0x41200000u, 0},  // two bits dropped, below half
      {0x40000003u, 1, 0x41200001u, 0},  // above half
      {0x40000002u, 1, 0x41200000u, 0},  // tie, stays even
      {0x40000006u, 1, 0x41200002u, 0},  // tie, up to even
      {0x40800001u, 1, 0x41400000u, 0},  // one bit dropped, tie even
      {0x40800003u, 1, 0x41400002u, 0},  // one bit dropped, tie odd
      {0x41000000u, 1, 0x41800000u, 0},  // no bit dropped
      {0x3FFFFFFFu, 1, 0x41200000u, 0},  // rounding reaches the next power: still 24 bits
      {0x7F7FFFFFu, 1, 0x60FFFFFFu, 0},  // largest finite
      {0x00800000u, 1, 0x21400000u, 0},  // smallest normal
      {0x80000000u, 1, 0x00000000u, 0},  // negative zero loses its sign
      {0x7F800000u, 1, 0x7FFFFFFFu, 1},
      {0xFF800000u, 1, 0xFFFFFFFFu, 1},
      {0xFFC00001u, 1, 0x7FFFFFFFu, 2},
      {0x7F800001u, 1, 0x7FFFFFFFu, 2},
      {0x00000001u, 1, 0x1B800000u, 3},
      {0x80000001u, 1, 0x9B800000u, 3},
      {0x007FFFFFu, 1, 0x21400000u, 3},  // rounded
      {0x007FFFFDu, 1, 0x213FFFFEu, 3},  // tie, stays even
      {0x007FFFFBu, 1, 0x213FFFFEu, 3},  // tie, up to even
      {0x00200001u, 1, 0x21100000u, 3},  // bit 21 set: one bit dropped, tie even
      {0x001FFFFFu, 1, 0x20FFFFF8u, 3},  // bits 21, 22 clear: exact
      {0x00000010u, 1, 0x1C800000u, 3},
      // other direction codes leave the value alone
      {0x41100000u, 2, 0x41100000u, 0},
      {0x7F800000u, -1, 0x7F800000u, 0},
  };
  for (const Single& c : cases) {
    int status;
    const uint32_t result = Trans4(c.input, c.direction, status);
    EXPECT_EQ(result, c.expected) << std::hex << "input " << c.input << " direction " << c.direction;
    EXPECT_EQ(status, c.status) << std::hex << "input " << c.input << " direction " << c.direction;
  }
}

struct Words {
  uint32_t high;
  uint32_t low;
};

Words Trans8(Words value, int direction, int& status) {
  // The high word lives at byte offset 4, the low word at offset 0.
  unsigned char bytes[8];
  memcpy(bytes, &value.low, 4);
  memcpy(bytes + 4, &value.high, 4);
  status = -1;
  trans8(bytes, &direction, &status);
  Words result;
  memcpy(&result.low, bytes, 4);
  memcpy(&result.high, bytes + 4, 4);
  return result;
}

struct Double {
  Words input;
  int direction;
  Words expected;
  int status;
};

TEST(Trans8, KnownValuesInBothDirections) {
  const Double cases[] = {
      // IBM to IEEE
      {{0x41100000u, 0}, 0, {0x3FF00000u, 0}, 0},
      {{0x42010000u, 0}, 0, {0x3FF00000u, 0}, 4},
      {{0x40000000u, 0x00000001u}, 0, {0x3C700000u, 0}, 4},   // 13 zero digits: 2^-56
      {{0x0D000000u, 0x00000001u}, 0, {0x2FB00000u, 0}, 4},   // exponent reaches 0 exactly
      {{0x0C000000u, 0x00000001u}, 0, {0, 0}, 8},             // and one below
      {{0x00010000u, 0}, 0, {0, 0}, 8},
      {{0x80000000u, 0}, 0, {0, 0}, 0},                        // negative zero fraction
      {{0xC1100000u, 0}, 0, {0xBFF00000u, 0}, 0},
      {{0x41FFFFFFu, 0xFFFFFFFFu}, 0, {0x40300000u, 0}, 0},    // rounding carries into the exponent
      {{0x41800000u, 0x00000004u}, 0, {0x40200000u, 0}, 0},    // tie kept even
      {{0x41800000u, 0x0000000Cu}, 0, {0x40200000u, 0x00000002u}, 0},  // tie up to even
      {{0x41800000u, 0x00000005u}, 0, {0x40200000u, 0x00000001u}, 0},  // above half
      {{0x41400000u, 0x00000002u}, 0, {0x40100000u, 0}, 0},            // k = 2 tie even
      {{0x41400000u, 0x00000006u}, 0, {0x40100000u, 0x00000002u}, 0},  // k = 2 tie odd
      {{0x41200000u, 0x00000001u}, 0, {0x40000000u, 0}, 0},            // k = 1 tie even
      {{0x41200000u, 0x00000003u}, 0, {0x40000000u, 0x00000002u}, 0},  // k = 1 tie odd
      {{0x41100000u, 0x00000001u}, 0, {0x3FF00000u, 0x00000001u}, 0},  // k = 0 exact
      {{0x41200000u, 0xFFFFFFFFu}, 0, {0x40000000u, 0x80000000u}, 0},  // carry across the words
      {{0x7FFFFFFFu, 0xFFFFFFFFu}, 0, {0x4FB00000u, 0}, 0},            // 16^63 rounded up: 2^252
      {{0x00100000u, 0}, 0, {0x2FB00000u, 0}, 0},                      // smallest: 16^-65
      {{0x40199999u, 0x9999999Au}, 0, {0x3FB99999u, 0x9999999Au}, 0},
      // IEEE to IBM
      {{0x3FF00000u, 0}, 1, {0x41100000u, 0}, 0},
      {{0x3FB99999u, 0x9999999Au}, 1, {0x40199999u, 0x9999999Au}, 0},
      {{0x7E37E43Cu, 0x8800759Cu}, 1, {0x7FFFFFFFu, 0xFFFFFFFFu}, 7},  // 1e300
      {{0xFE37E43Cu, 0x8800759Cu}, 1, {0xFFFFFFFFu, 0xFFFFFFFFu}, 7},  // -1e300
      {{0x01A56E1Fu, 0xC2F8F359u}, 1, {0, 0}, 5},                      // 1e-300
      {{0x81A56E1Fu, 0xC2F8F359u}, 1, {0, 0}, 5},                      // positive zero
      {{0x00000000u, 0x00000001u}, 1, {0, 0}, 3},                      // smallest denormal
      {{0x800FFFFFu, 0xFFFFFFFFu}, 1, {0, 0}, 3},
      {{0x7FF00000u, 0}, 1, {0x7FFFFFFFu, 0xFFFFFFFFu}, 1},
      {{0xFFF00000u, 0}, 1, {0xFFFFFFFFu, 0xFFFFFFFFu}, 1},
      {{0xFFF80000u, 0}, 1, {0x7FFFFFFFu, 0xFFFFFFFFu}, 2},
      {{0x7FF00000u, 1}, 1, {0x7FFFFFFFu, 0xFFFFFFFFu}, 2},
      {{0x80000000u, 0}, 1, {0, 0}, 0},
      {{0x2FB00000u, 0}, 1, {0x00100000u, 0}, 0},                      // e = 763: smallest IBM
      {{0x2FAFFFFFu, 0xFFFFFFFFu}, 1, {0, 0}, 5},                      // just below it
      {{0x4FAFFFFFu, 0xFFFFFFFFu}, 1, {0x7FFFFFFFu, 0xFFFFFFF8u}, 0},  // just below 16^63
      {{0x4FB00000u, 0}, 1, {0x7FFFFFFFu, 0xFFFFFFFFu}, 7},            // 16^63 = 2^252
      {{0x400FFFFFu, 0xFFFFFFFFu}, 1, {0x413FFFFFu, 0xFFFFFFFEu}, 0},  // r = 1 shift across words
      // other direction codes
      {{0x7FF00000u, 0}, 2, {0x7FF00000u, 0}, 0},
  };
  for (const Double& c : cases) {
    int status;
    const Words result = Trans8(c.input, c.direction, status);
    EXPECT_EQ(result.high, c.expected.high)
        << std::hex << "input " << c.input.high << " " << c.input.low << " direction " << c.direction;
    EXPECT_EQ(result.low, c.expected.low)
        << std::hex << "input " << c.input.high << " " << c.input.low << " direction " << c.direction;
    EXPECT_EQ(status, c.status) << std::hex << "input " << c.input.high << " " << c.input.low;
  }
}

TEST(Trans8, ValueIsTheHostDoubleOnThisHost) {
  // The two words in host order make up the host's own double.
  double value = -118.625;
  const int toIbm = 1, toIeee = 0;
  int status = -1;
  trans8(&value, &toIbm, &status);
  uint64_t bits;
  memcpy(&bits, &value, 8);
  EXPECT_EQ(bits, 0xC276A00000000000u);
  trans8(&value, &toIeee, &status);
  EXPECT_EQ(value, -118.625);
  EXPECT_EQ(status, 0);
}

TEST(Power, RepeatedSquaring) {
  struct Case {
    double base;
    int exponent;
    double expected;
    int result;
  };
  const Case cases[] = {
      {2.0, 10, 1024.0, 0},   {0.0, 0, 1.0, 0},       {-3.5, 0, 1.0, 0},      {-2.0, 3, -8.0, 0},
      {1.5, 1, 1.5, 0},       {2.0, -1, 0.0, 1},      {10.0, 22, 1e22, 0},    {0.5, 1074, 0x1p-1074, 0},
      {2.0, 1024, INFINITY, 0}, {-1.0, 2147483647, -1.0, 0}, {3.0, -2147483647 - 1, 0.0, 1},
  };
  for (const Case& c : cases) {
    double result = 99.0;
    EXPECT_EQ(power(&result, &c.base, &c.exponent), c.result) << c.base << "^" << c.exponent;
    EXPECT_EQ(result, c.expected) << c.base << "^" << c.exponent;
  }
}

TEST(Power, ResultMayBeTheBase) {
  double x = 3.0;
  const int three = 3;
  EXPECT_EQ(power(&x, &x, &three), 0);
  EXPECT_EQ(x, 27.0);
  const int minusOne = -1;
  x = 3.0;
  EXPECT_EQ(power(&x, &x, &minusOne), 1);
  EXPECT_EQ(x, 0.0);
}

}  // namespace
