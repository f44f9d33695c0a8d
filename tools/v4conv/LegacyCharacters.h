// Where the characters of a decoded legacy text came from. The conversion
// kernels report how many codes they replaced by a stand-in, not where: a
// message needs the offset of the first one, and of a character that a later
// step (session text, UTF-8) cannot carry. These walk a text character by
// character as the kernel reads it, once, after the kernel reported such a
// case; the walk is held against the kernel by the tests.
#ifndef V4CONV_LEGACYCHARACTERS_H
#define V4CONV_LEGACYCHARACTERS_H

#include <cstddef>
#include <functional>

#include "LegacySet.h"

namespace v4conv {

constexpr size_t kNoOffset = static_cast<size_t>(-1);

// One character of a text: the offset of its first byte, its UCS-2 value,
// and whether it is a stand-in (LOW LINE for a code the set cannot convert,
// not the set's own LOW LINE).
struct LegacyCharacter {
  size_t offset;
  unsigned short value;
  bool standIn;
};

// Calls visit(character) for each character of bytes[0, size), a sub-string
// without 0 bytes that the set's decoder converts, until visit returns false.
// startsShiftedOut as for the decoder. Returns the number of characters visited.
size_t ForEachLegacyCharacter(const LegacySet& set, const unsigned char* bytes, size_t size, bool startsShiftedOut,
                              const std::function<bool(const LegacyCharacter&)>& visit);

// The offset of the first stand-in of a sub-string, or kNoOffset.
size_t FirstStandIn(const LegacySet& set, const unsigned char* bytes, size_t size, bool startsShiftedOut);
// The offset of the first byte of character number unit (from 0), or kNoOffset.
size_t OffsetOfCharacter(const LegacySet& set, const unsigned char* bytes, size_t size, bool startsShiftedOut,
                         size_t unit);

}  // namespace v4conv

#endif
