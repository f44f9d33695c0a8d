// UTF-8 to UCS-2, refusing malformed input instead of guessing.
#include "Utf8.h"

namespace v4conv {

namespace {

// Sequence length announced by a lead byte, 0 for a byte that cannot lead.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

size_t DecodeUtf8Character(const unsigned char* bytes, size_t size, char16_t& unit) {
  if (size == 0) return 0;
  const unsigned char lead = bytes[0];
  const int length = SequenceLength(lead);
  if (length == 0 || static_cast<size_t>(length) > size) return 0;
  if (length == 1) {
    unit = lead;
    return 1;
  }
  unsigned int value = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const unsigned char next = bytes[k];
    if ((next & 0xC0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  // Overlong forms, surrogates and values above U+10FFFF are not UTF-8.
  static const unsigned int kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return 0;
  unit = value > 0xFFFF ? u'\uFFFD' : static_cast<char16_t>(value);
  return static_cast<size_t>(length);
}

size_t DecodeUtf8(const unsigned char* bytes, size_t size, std::u16string& units) {
  size_t i = 0;
  while (i < size) {
    char16_t unit = 0;
    const size_t length = DecodeUtf8Character(bytes + i, size - i, unit);
    if (length == 0) return i;
    units.push_back(unit);
    i += length;
  }
  return size;
}

size_t CompleteUtf8Prefix(const unsigned char* bytes, size_t size) {
  // Step back over at most three continuation bytes to the last lead byte.
  size_t start = size;
  for (int back = 0; back < 4 && start > 0; ++back) {
    --start;
    if ((bytes[start] & 0xC0) != 0x80) {
      const int length = SequenceLength(bytes[start]);
      return start + static_cast<size_t>(length) <= size && length != 0 ? size : start;
    }
  }
  return size;
}

}  // namespace v4conv
