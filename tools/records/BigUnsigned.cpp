/*
 * Does exact arithmetic on a vector of 32-bit limbs, least significant first, carrying through
 * 64-bit intermediates. Zero is the empty vector, and operations that can leave zero limbs on top
 * end with Trim, because BitLength and Compare judge size by the limb count.
 */
#include "BigUnsigned.h"

#include <algorithm>

namespace v4records {

BigUnsigned::BigUnsigned(uint64_t value) {
  while (value != 0) {
    limbs_.push_back(static_cast<uint32_t>(value));
    value >>= 32;
  }
}

void BigUnsigned::Trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

int BigUnsigned::BitLength() const {
  if (limbs_.empty()) return 0;
  int bits = static_cast<int>(limbs_.size() - 1) * 32;
  for (uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
  return bits;
}

void BigUnsigned::MultiplyAdd(uint32_t factor, uint32_t addend) {
  uint64_t carry = addend;
  for (uint32_t& limb : limbs_) {
    // Even the largest case fits 64 bits: (2^32 - 1)^2 + (2^32 - 1) is below 2^64.
    const uint64_t product = static_cast<uint64_t>(limb) * factor + carry;
    limb = static_cast<uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) limbs_.push_back(static_cast<uint32_t>(carry));
  Trim();
}

void BigUnsigned::MultiplyByPowerOf(uint32_t base, int exponent) {
  for (int i = 0; i < exponent; ++i) MultiplyAdd(base, 0);
}

void BigUnsigned::ShiftLeft(int bits) {
  if (limbs_.empty() || bits <= 0) return;
  const size_t whole = static_cast<size_t>(bits / 32);
  const int part = bits % 32;
  limbs_.insert(limbs_.begin(), whole, 0u);
  // A part of 0 must skip this loop, since shifting a 32-bit limb right by 32 is undefined.
  if (part != 0) {
    uint32_t carry = 0;
    for (size_t i = whole; i < limbs_.size(); ++i) {
      const uint32_t limb = limbs_[i];
      limbs_[i] = (limb << part) | carry;
      carry = limb >> (32 - part);
    }
    if (carry != 0) limbs_.push_back(carry);
  }
}

void BigUnsigned::Subtract(const BigUnsigned& other) {
  int64_t borrow = 0;
  for (size_t i = 0; i < limbs_.size(); ++i) {
    int64_t difference = static_cast<int64_t>(limbs_[i]) - borrow;
    if (i < other.limbs_.size()) difference -= other.limbs_[i];
    // A negative difference borrows 2^32 from the next limb: 2^32 - 1 turns limbs {0, 1} into
    // {4294967295, 0}, and Trim drops the top one.
    borrow = difference < 0 ? 1 : 0;
    limbs_[i] = static_cast<uint32_t>(difference + (borrow << 32));
  }
  Trim();
}

uint32_t BigUnsigned::DivideSmall(uint32_t divisor) {
  uint64_t remainder = 0;
  for (size_t i = limbs_.size(); i-- > 0;) {
    // The remainder stays below the divisor, so each quotient fits one limb; the divisor must not
    // be 0.
    const uint64_t current = (remainder << 32) | limbs_[i];
    limbs_[i] = static_cast<uint32_t>(current / divisor);
    remainder = current % divisor;
  }
  Trim();
  return static_cast<uint32_t>(remainder);
}

uint64_t BigUnsigned::Low64() const {
  uint64_t value = 0;
  if (!limbs_.empty()) value = limbs_[0];
  if (limbs_.size() > 1) value |= static_cast<uint64_t>(limbs_[1]) << 32;
  return value;
}

std::string BigUnsigned::ToDecimal() const {
  if (limbs_.empty()) return "0";
  BigUnsigned rest = *this;
  std::string digits;
  // Each chunk gives nine digits, lowest first and zeros included: 1000000007 gives 700000000,
  // then 100000000, and the padding is cut before the reversal.
  while (!rest.IsZero()) {
    uint32_t chunk = rest.DivideSmall(1000000000u);
    for (int i = 0; i < 9; ++i) {
      digits.push_back(static_cast<char>('0' + chunk % 10));
      chunk /= 10;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::reverse(digits.begin(), digits.end());
  return digits;
}

int Compare(const BigUnsigned& a, const BigUnsigned& b) {
  if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
  for (size_t i = a.limbs_.size(); i-- > 0;) {
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
  }
  return 0;
}

}  // namespace v4records
