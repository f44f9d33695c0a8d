// Where a chunk of UTF-8 input to encode may be cut so that encoding the two
// parts one after the other writes the bytes that encoding them as one text
// would: the runs of one width and the replacement of unmappable characters
// stay as they are.
#ifndef V4CONV_UNICODETEXT_H
#define V4CONV_UNICODETEXT_H

#include <cstddef>

#include "LegacySet.h"

namespace v4conv {

struct TextCut {
  size_t length;  // bytes of the chunk to encode now
  // EBCDIC double-byte set: the cut lies inside a run of double-byte
  // characters, so the first part's final shift-in and the second part's
  // leading shift-out are to be left out.
  bool insideShiftedRun;
};

// A cut of bytes[0, size), with the set's inverse table loaded. It lies next
// to a 0 byte or between two characters the set holds; only where no such
// place exists (a chunk of unmappable characters) at a character boundary.
TextCut FindUtf8ChunkCut(const LegacySet& set, const unsigned char* bytes, size_t size);

// The character that starts bytes[0, size) as its UCS-2 unit (U+FFFD beyond
// the Basic Multilingual Plane); returns its byte length, 0 when the bytes
// there are not UTF-8 or the character is incomplete.
size_t Utf8CharacterAt(const unsigned char* bytes, size_t size, char16_t& unit);

}  // namespace v4conv

#endif
