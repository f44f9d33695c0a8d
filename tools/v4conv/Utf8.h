// Strict UTF-8 decoding to UCS-2 units for v4conv's input.
#ifndef V4CONV_UTF8_H
#define V4CONV_UTF8_H

#include <cstddef>
#include <string>

namespace v4conv {

// Appends the units of bytes[0, size) to units. Characters beyond the Basic
// Multilingual Plane have no UCS-2 unit and become U+FFFD, which no legacy set
// holds. Returns size, or the offset of the first byte that is not UTF-8.
size_t DecodeUtf8(const unsigned char* bytes, size_t size, std::u16string& units);

// The character that starts bytes[0, size) as its UCS-2 unit (U+FFFD beyond
// the Basic Multilingual Plane); returns its byte length, 0 when the bytes
// are not UTF-8 or the character is incomplete.
size_t DecodeUtf8Character(const unsigned char* bytes, size_t size, char16_t& unit);

// Length of the longest prefix of bytes[0, size) that ends on a character
// boundary (so an incomplete sequence at the end is kept for later).
size_t CompleteUtf8Prefix(const unsigned char* bytes, size_t size);

}  // namespace v4conv

#endif
