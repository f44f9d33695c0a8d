#include "IbmHexReal.h"

#include <cstdint>

#include "BigUnsigned.h"

namespace v4records {

namespace {

// Beyond these powers of ten a value is outside every IBM real, whatever its
// digits (the largest is below 7.3e75, the smallest normalised above 5.3e-79).
constexpr long kAboveLargest = 77;
constexpr long kBelowSmallest = -80;

BigUnsigned FromDigits(const std::string& digits) {
  BigUnsigned value;
  for (char c : digits) value.MultiplyAdd(10, static_cast<uint32_t>(c - '0'));
  return value;
}

// floor(num / den) where the quotient is known to be below 2^64; num keeps
// the remainder.
uint64_t DivideSmallQuotient(BigUnsigned& num, const BigUnsigned& den, int quotientBits) {
  uint64_t quotient = 0;
  for (int bit = quotientBits; bit >= 0; --bit) {
    BigUnsigned shifted = den;
    shifted.ShiftLeft(bit);
    if (Compare(num, shifted) >= 0) {
      num.Subtract(shifted);
      quotient |= uint64_t{1} << bit;
    }
  }
  return quotient;
}

void WriteReal(bool negative, int exponent, uint64_t fraction, int width, unsigned char* bytes) {
  bytes[0] = static_cast<unsigned char>((negative ? 0x80 : 0) | exponent);
  for (int i = 1; i < width; ++i) bytes[i] = static_cast<unsigned char>(fraction >> (8 * (width - 1 - i)));
}

}  // namespace

RealFit DecimalToIbmReal(const DecimalNumber& number, int width, unsigned char* bytes) {
  const int bits = width == 4 ? 24 : 56;
  if (number.digits.empty()) {
    WriteReal(false, 0, 0, width, bytes);
    return RealFit::Fits;
  }
  const long magnitude = static_cast<long>(number.digits.size()) + number.exponent;  // 10^(m-1) <= value < 10^m
  if (magnitude > kAboveLargest) return RealFit::TooLarge;
  if (magnitude < kBelowSmallest) return RealFit::TooSmall;
  BigUnsigned numerator = FromDigits(number.digits);
  BigUnsigned denominator(1);
  if (number.exponent >= 0) {
    numerator.MultiplyByPowerOf(10, static_cast<int>(number.exponent));
  } else {
    denominator.MultiplyByPowerOf(10, static_cast<int>(-number.exponent));
  }
  // value = fraction / 2^bits * 16^e with 2^(bits-4) <= fraction < 2^bits.
  int e = (numerator.BitLength() - denominator.BitLength()) / 4;
  for (int attempt = 0; attempt < 8; ++attempt) {
    BigUnsigned num = numerator;
    BigUnsigned den = denominator;
    const int shift = bits - 4 * e;
    if (shift >= 0) {
      num.ShiftLeft(shift);
    } else {
      den.ShiftLeft(-shift);
    }
    const int lengthDifference = num.BitLength() - den.BitLength();  // the quotient has this many bits, or one more
    if (lengthDifference > bits) {
      ++e;
      continue;
    }
    if (lengthDifference < bits - 5) {
      --e;
      continue;
    }
    uint64_t fraction = DivideSmallQuotient(num, den, bits + 1);
    if (fraction >= (uint64_t{1} << bits)) {
      ++e;
      continue;
    }
    if (fraction < (uint64_t{1} << (bits - 4))) {
      --e;
      continue;
    }
    num.ShiftLeft(1);
    const int half = Compare(num, den);
    if (half > 0 || (half == 0 && (fraction & 1) != 0)) ++fraction;
    if (fraction == (uint64_t{1} << bits)) {
      fraction >>= 4;
      ++e;
    }
    const int biased = e + 64;
    if (biased > 127) return RealFit::TooLarge;
    if (biased < 0) return RealFit::TooSmall;
    WriteReal(number.negative, biased, fraction, width, bytes);
    return RealFit::Fits;
  }
  return RealFit::TooSmall;  // not reached: each step moves e toward its value
}

namespace {

// digits cut to keep significant digits, rounded up or down, trailing
// zeros dropped; exponent follows the kept digits.
DecimalNumber RoundedTo(const DecimalNumber& exact, size_t keep, bool up) {
  DecimalNumber rounded = exact;
  if (keep >= exact.digits.size()) return rounded;
  std::string digits = exact.digits.substr(0, keep);
  long exponent = exact.exponent + static_cast<long>(exact.digits.size() - keep);
  if (up) {
    size_t at = digits.size();
    while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
    if (at == 0) {
      digits.insert(0, 1, '1');
    } else {
      ++digits[at - 1];
    }
  }
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  rounded.digits = digits;
  rounded.exponent = exponent;
  return rounded;
}

std::string Spelled(const DecimalNumber& number) {
  std::string text = number.negative ? "-" : "";
  const long count = static_cast<long>(number.digits.size());
  const long point = count + number.exponent;  // digits before the decimal point
  if (point > 21 || point <= -6) {
    text += number.digits.substr(0, 1);
    if (count > 1) text += "." + number.digits.substr(1);
    const long power = point - 1;
    text += power < 0 ? "e-" : "e+";
    text += std::to_string(power < 0 ? -power : power);
  } else if (point <= 0) {
    text += "0." + std::string(static_cast<size_t>(-point), '0') + number.digits;
  } else if (point >= count) {
    text += number.digits + std::string(static_cast<size_t>(point - count), '0');
  } else {
    text += number.digits.substr(0, static_cast<size_t>(point)) + "." + number.digits.substr(static_cast<size_t>(point));
  }
  return text;
}

}  // namespace

std::string IbmRealToDecimal(const unsigned char* bytes, int width) {
  const int bits = width == 4 ? 24 : 56;
  uint64_t fraction = 0;
  for (int i = 1; i < width; ++i) fraction = (fraction << 8) | bytes[i];
  if (fraction == 0) return "0";
  DecimalNumber exact;
  exact.negative = (bytes[0] & 0x80) != 0;
  // value = fraction * 2^power; below 1 that is fraction * 5^-power * 10^power.
  const int power = 4 * ((bytes[0] & 0x7F) - 64) - bits;
  BigUnsigned scaled(fraction);
  if (power >= 0) {
    scaled.ShiftLeft(power);
  } else {
    scaled.MultiplyByPowerOf(5, -power);
    exact.exponent = power;
  }
  exact.digits = scaled.ToDecimal();
  while (exact.digits.size() > 1 && exact.digits.back() == '0') {
    exact.digits.pop_back();
    ++exact.exponent;
  }
  unsigned char target[8];
  if (DecimalToIbmReal(exact, width, target) != RealFit::Fits) return Spelled(exact);
  const auto readsBack = [&](const DecimalNumber& candidate) {
    unsigned char back[8];
    if (DecimalToIbmReal(candidate, width, back) != RealFit::Fits) return false;
    for (int i = 0; i < width; ++i) {
      if (back[i] != target[i]) return false;
    }
    return true;
  };
  // Of the two decimals of keep digits around the value, the nearer first:
  // at the bottom of a power of 16 the step below is a sixteenth of the
  // step above, so the farther one may read back where the nearer does not.
  for (size_t keep = 1; keep < exact.digits.size(); ++keep) {
    const bool nearerIsUp = exact.digits[keep] >= '5';
    const DecimalNumber nearer = RoundedTo(exact, keep, nearerIsUp);
    if (readsBack(nearer)) return Spelled(nearer);
    const DecimalNumber farther = RoundedTo(exact, keep, !nearerIsUp);
    if (readsBack(farther)) return Spelled(farther);
  }
  return Spelled(exact);
}

}  // namespace v4records
