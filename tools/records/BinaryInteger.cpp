// Binary items: big-endian integers of 2, 4 or 8 bytes, two's complement
// when signed. The value is whatever the bytes hold, beyond the PICTURE's
// digits too (S9(4) COMP holds up to 32767), and the scale places the point.
#include <cstdint>

#include "NumericFields.h"

namespace v4records {

bool DecodeBinary(const LayoutNode& node, const unsigned char* bytes, FieldDigits& value) {
  uint64_t raw = 0;
  for (size_t i = 0; i < node.size; ++i) raw = (raw << 8) | bytes[i];
  const unsigned bits = static_cast<unsigned>(node.size * 8);
  value = FieldDigits();
  if (node.isSigned && (raw >> (bits - 1)) != 0) {
    value.negative = true;
    // The magnitude of a negative two's complement value, without overflow at its smallest.
    const uint64_t mask = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
    raw = ((~raw) & mask) + 1;
  }
  value.digits = std::to_string(raw);
  return true;
}

bool EncodeBinary(const LayoutNode& node, const FieldDigits& value, unsigned char* bytes, std::string& why) {
  if (value.negative && !node.isSigned) {
    why = "a negative value in an unsigned field";
    return false;
  }
  const unsigned bits = static_cast<unsigned>(node.size * 8);
  // Largest magnitude the bytes hold: 2^(bits-1) - 1 (one more when negative), or 2^bits - 1 unsigned.
  const uint64_t largest =
      node.isSigned ? (uint64_t{1} << (bits - 1)) - 1 + (value.negative ? 1 : 0) : (bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1);
  uint64_t magnitude = 0;
  bool fits = value.digits.size() <= 20;
  for (size_t i = 0; fits && i < value.digits.size(); ++i) {
    const uint64_t digit = static_cast<uint64_t>(value.digits[i] - '0');
    if (magnitude > (largest - digit) / 10) fits = false;
    magnitude = magnitude * 10 + digit;
  }
  if (!fits) {
    why = "a value beyond the " + std::to_string(node.size) + " bytes of a binary field";
    return false;
  }
  const uint64_t raw = value.negative ? ~magnitude + 1 : magnitude;
  for (size_t i = 0; i < node.size; ++i) bytes[i] = static_cast<unsigned char>(raw >> (8 * (node.size - 1 - i)));
  return true;
}

}  // namespace v4records
