// COMP-1 and COMP-2 as decimal text: known bytes of known decimals both ways,
// and for random values a check by this test's own exact arithmetic that the
// decimal written lies within half a step of the real (so it reads back to
// the same bytes) and that no decimal of one digit fewer does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "IbmHexReal.h"

namespace {

using v4records::DecimalNumber;
using v4records::IbmRealToDecimal;

std::vector<unsigned char> Hex(const std::string& hex) {
  std::vector<unsigned char> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

std::vector<unsigned char> FromText(const std::string& text, int width, v4records::RealFit expected = v4records::RealFit::Fits) {
  DecimalNumber number;
  EXPECT_TRUE(v4records::ParseDecimalNumber(text, number)) << text;
  std::vector<unsigned char> bytes(static_cast<size_t>(width));
  EXPECT_EQ(v4records::DecimalToIbmReal(number, width, bytes.data()), expected) << text;
  return bytes;
}

struct KnownReal {
  const char* decimal;
  const char* single;  // COMP-1 bytes
  const char* dbl;     // COMP-2 bytes
};

const KnownReal kKnown[] = {
    {"1", "41100000", "4110000000000000"},
    {"-118.625", "C276A000", "C276A00000000000"},
    {"0.1", "4019999A", "401999999999999A"},
    {"100", "42640000", "4264000000000000"},
    {"0.5", "40800000", "4080000000000000"},
    {"-2", "C1200000", "C120000000000000"},
    {"0", "00000000", "0000000000000000"},
};

TEST(IbmReals, KnownDecimalsAndTheirBytes) {
  for (const KnownReal& known : kKnown) {
    SCOPED_TRACE(known.decimal);
    EXPECT_EQ(FromText(known.decimal, 4), Hex(known.single));
    EXPECT_EQ(FromText(known.decimal, 8), Hex(known.dbl));
    EXPECT_EQ(IbmRealToDecimal(Hex(known.single).data(), 4), known.decimal);
    EXPECT_EQ(IbmRealToDecimal(Hex(known.dbl).data(), 8), known.decimal);
  }
  // 0.1 as COMP-1 is not 0.1 as COMP-2: its shortest COMP-2 decimal shows the difference.
  EXPECT_EQ(IbmRealToDecimal(Hex("4019999A00000000").data(), 8), "0.10000002384185791");
  // Exponent notation at the ends of the range, as JavaScript writes numbers.
  EXPECT_EQ(IbmRealToDecimal(Hex("7FFFFFFF").data(), 4), "7.237005e+75");
  // The smallest has no real below it: its decimal rounds up.
  EXPECT_EQ(IbmRealToDecimal(Hex("00100000").data(), 4), "5.397606e-79");
  EXPECT_EQ(IbmRealToDecimal(Hex("3C10C6F8").data(), 4), "0.000001");
}

TEST(IbmReals, OutOfRangeAndForms) {
  FromText("7.3e75", 8, v4records::RealFit::TooLarge);
  FromText("5e-79", 4, v4records::RealFit::TooSmall);
  EXPECT_EQ(FromText("1E2", 4), Hex("42640000"));
  EXPECT_EQ(FromText("0.00100e5", 4), Hex("42640000"));
  // An unnormalised fraction reads as its value.
  EXPECT_EQ(IbmRealToDecimal(Hex("43064000").data(), 4), "100");
}

// Exact unsigned integers for the check, independent of the library's own.
struct Big {
  std::vector<uint32_t> limbs;
  static Big Of(uint64_t v) {
    Big b;
    while (v) {
      b.limbs.push_back(static_cast<uint32_t>(v));
      v >>= 32;
    }
    return b;
  }
  void Mul(uint32_t m) {
    uint64_t carry = 0;
    for (uint32_t& l : limbs) {
      const uint64_t t = uint64_t{l} * m + carry;
      l = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry) limbs.push_back(static_cast<uint32_t>(carry));
  }
  void Pow(uint32_t base, int times) {
    for (int i = 0; i < times; ++i) Mul(base);
  }
  void Trim() {
    while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
  }
};

int Cmp(Big a, Big b) {
  a.Trim();
  b.Trim();
  if (a.limbs.size() != b.limbs.size()) return a.limbs.size() < b.limbs.size() ? -1 : 1;
  for (size_t i = a.limbs.size(); i-- > 0;) {
    if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
  }
  return 0;
}

Big Minus(const Big& a, const Big& b) {  // a >= b
  Big r = a;
  int64_t borrow = 0;
  for (size_t i = 0; i < r.limbs.size(); ++i) {
    int64_t t = int64_t{r.limbs[i]} - borrow - (i < b.limbs.size() ? int64_t{b.limbs[i]} : 0);
    borrow = t < 0;
    r.limbs[i] = static_cast<uint32_t>(t + (borrow << 32));
  }
  r.Trim();
  return r;
}

struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

Decimal ParseText(const std::string& text) {
  Decimal d;
  size_t at = 0;
  if (text[at] == '-') d.negative = true, ++at;
  int pointShift = 0;
  bool afterPoint = false;
  for (; at < text.size() && text[at] != 'e'; ++at) {
    if (text[at] == '.') {
      afterPoint = true;
      continue;
    }
    d.digits.push_back(text[at]);
    if (afterPoint) --pointShift;
  }
  d.exponent = pointShift + (at < text.size() ? std::stoi(text.substr(at + 1)) : 0);
  d.digits.erase(0, std::min(d.digits.find_first_not_of('0'), d.digits.size() - 1));
  while (d.digits.size() > 1 && d.digits.back() == '0') {
    d.digits.pop_back();
    ++d.exponent;
  }
  return d;
}

// Whether decimal d reads back to the normalised real of sign, fraction F
// (bits wide) and exponent E under rounding to the nearest.
bool ReadsBackTo(const Decimal& d, bool negative, uint64_t fraction, int exponent, int bits) {
  if (d.negative != negative) return false;
  const int p = 4 * (exponent - 64) - bits;  // value = fraction * 2^p
  const int a = d.exponent < 0 ? -d.exponent : 0;
  const int b = 4 - p > 0 ? 4 - p : 0;
  Big dm;
  for (char c : d.digits) {
    dm.Mul(10);
    Big digit = Big::Of(static_cast<uint64_t>(c - '0'));
    // dm += digit
    uint64_t carry = digit.limbs.empty() ? 0 : digit.limbs[0];
    for (size_t i = 0; carry && i < dm.limbs.size(); ++i) {
      const uint64_t t = uint64_t{dm.limbs[i]} + carry;
      dm.limbs[i] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry) dm.limbs.push_back(static_cast<uint32_t>(carry));
  }
  dm.Pow(10, d.exponent + a);
  dm.Pow(2, b);
  Big vm = Big::Of(fraction);
  vm.Pow(2, p + b);
  vm.Pow(10, a);
  Big up = Big::Of(1);
  up.Pow(2, p + b);
  up.Pow(10, a);
  Big down = Big::Of(1);
  down.Pow(2, fraction == (uint64_t{1} << (bits - 4)) ? p - 4 + b : p + b);
  down.Pow(10, a);
  const bool above = Cmp(dm, vm) >= 0;
  Big twice = above ? Minus(dm, vm) : Minus(vm, dm);
  twice.Mul(2);
  const int c = Cmp(twice, above ? up : down);
  return c < 0 || (c == 0 && fraction % 2 == 0);
}

// d with its last digit dropped, rounded down or up.
Decimal Shorter(const Decimal& d, bool up) {
  Decimal s = d;
  s.digits.pop_back();
  ++s.exponent;
  if (up) {
    size_t i = s.digits.size();
    while (i > 0 && s.digits[i - 1] == '9') s.digits[--i] = '0';
    if (i == 0) s.digits.insert(0, "1"); else ++s.digits[i - 1];
  }
  if (s.digits.empty()) s.digits = "0";
  return s;
}

TEST(IbmReals, RandomValuesAreShortestAndReadBack) {
  std::mt19937_64 random(20270103);
  for (const int width : {4, 8}) {
    const int bits = width == 4 ? 24 : 56;
    for (int i = 0; i < 3000; ++i) {
      const bool negative = random() % 2 != 0;
      const int exponent = static_cast<int>(random() % 128);
      uint64_t fraction = random() & ((uint64_t{1} << bits) - 1);
      if (i % 10 == 0) fraction = uint64_t{1} << (bits - 4);  // the bottom of a power of 16
      if (fraction >> (bits - 4) == 0) fraction |= uint64_t{1} << (bits - 4 + static_cast<int>(random() % 4));
      std::vector<unsigned char> bytes(static_cast<size_t>(width));
      bytes[0] = static_cast<unsigned char>((negative ? 0x80 : 0) | exponent);
      for (int k = 1; k < width; ++k) bytes[static_cast<size_t>(k)] = static_cast<unsigned char>(fraction >> (8 * (width - 1 - k)));
      const std::string text = IbmRealToDecimal(bytes.data(), width);
      SCOPED_TRACE(text);
      const Decimal decimal = ParseText(text);
      ASSERT_TRUE(ReadsBackTo(decimal, negative, fraction, exponent, bits));
      if (decimal.digits.size() > 1) {
        EXPECT_FALSE(ReadsBackTo(Shorter(decimal, false), negative, fraction, exponent, bits));
        EXPECT_FALSE(ReadsBackTo(Shorter(decimal, true), negative, fraction, exponent, bits));
      }
      EXPECT_EQ(FromText(text, width), bytes);
    }
  }
}

}  // namespace
