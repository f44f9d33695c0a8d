// Unsigned integers of any size, just the operations that exact conversion
// between decimal text and IBM hexadecimal reals needs: no floating point
// ever touches a value on its way through.
#ifndef V4RECORDS_BIGUNSIGNED_H
#define V4RECORDS_BIGUNSIGNED_H

#include <cstdint>
#include <string>
#include <vector>

namespace v4records {

class BigUnsigned {
 public:
  BigUnsigned() = default;
  explicit BigUnsigned(uint64_t value);

  bool IsZero() const { return limbs_.empty(); }
  int BitLength() const;
  void MultiplyAdd(uint32_t factor, uint32_t addend);
  void MultiplyByPowerOf(uint32_t base, int exponent);
  void ShiftLeft(int bits);
  // this -= other; other must not be larger.
  void Subtract(const BigUnsigned& other);
  uint32_t DivideSmall(uint32_t divisor);  // returns the remainder
  uint64_t Low64() const;
  std::string ToDecimal() const;

  friend int Compare(const BigUnsigned& a, const BigUnsigned& b);

 private:
  void Trim();
  std::vector<uint32_t> limbs_;  // least significant first, no zero limb on top
};

int Compare(const BigUnsigned& a, const BigUnsigned& b);

}  // namespace v4records

#endif
