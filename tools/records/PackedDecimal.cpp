// Packed decimal: two digits a byte, the sign in the last half-byte; a
// field of an even number of digits starts with a zero half-byte.
#include "NumericFields.h"

namespace v4records {

bool DecodePacked(const LayoutNode& node, const unsigned char* bytes, FieldDigits& value) {
  value = FieldDigits();
  const size_t halves = node.size * 2;
  const size_t pad = halves - 1 - static_cast<size_t>(node.digits);  // 0 or 1
  for (size_t i = 0; i + 1 < halves; ++i) {
    const int half = i % 2 == 0 ? bytes[i / 2] >> 4 : bytes[i / 2] & 0x0F;
    if (half > 9 || (i < pad && half != 0)) return false;
    if (i >= pad) value.digits.push_back(static_cast<char>('0' + half));
  }
  const int sign = bytes[node.size - 1] & 0x0F;
  if (sign == 0x0D || sign == 0x0B) {
    if (!node.isSigned) return false;
    value.negative = true;
    return true;
  }
  return sign >= 0x0A;
}

bool EncodePacked(const LayoutNode& node, const FieldDigits& value, unsigned char* bytes, std::string& why) {
  if (!FitsPicture(node, value, why)) return false;
  const size_t halves = node.size * 2;
  const size_t lead = halves - 1 - value.digits.size();
  for (size_t i = 0; i < node.size; ++i) bytes[i] = 0;
  for (size_t i = lead; i + 1 < halves; ++i) {
    const int digit = value.digits[i - lead] - '0';
    bytes[i / 2] = static_cast<unsigned char>(bytes[i / 2] | (i % 2 == 0 ? digit << 4 : digit));
  }
  const int sign = !node.isSigned ? 0x0F : value.negative ? 0x0D : 0x0C;
  bytes[node.size - 1] = static_cast<unsigned char>(bytes[node.size - 1] | sign);
  return true;
}

}  // namespace v4records
