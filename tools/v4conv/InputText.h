// The Unicode text encode reads, in its encoding (UTF-8, UTF-16LE, UTF-16BE
// or session text): where its sub-strings and lines end, its characters as
// UCS-2 units, where a chunk of it may be cut, and the input offset of a
// character for messages. Buffers are kept between calls, so reading a
// stream allocates nothing per chunk.
#ifndef V4CONV_INPUTTEXT_H
#define V4CONV_INPUTTEXT_H

#include <cstddef>
#include <string>
#include <vector>

#include "LegacySet.h"
#include "TextEncodings.h"
#include "UnicodeText.h"
#include "ZETFoundation.h"

namespace v4conv {

class InputText {
 public:
  explicit InputText(TextEncoding encoding) : encoding_(encoding) {}
  TextEncoding encoding() const { return encoding_; }
  size_t unitBytes() const { return UnitBytes(encoding_); }

  // Length of the byte-order mark that starts an input, 0 when there is none.
  size_t ByteOrderMark(const unsigned char* bytes, size_t size) const;
  // Offset of the first 0 unit of bytes[start, size), or size.
  size_t SubStringEnd(const unsigned char* bytes, size_t start, size_t size) const;
  // Offset of the first line feed of bytes[0, size), or size.
  size_t LineEnd(const unsigned char* bytes, size_t size) const;
  // Whether the unit at bytes is the ASCII character c.
  bool IsUnit(const unsigned char* at, char c) const;

  // The characters of bytes[0, length), a sub-string without 0 units, as one
  // UCS-2 unit each: a character beyond U+FFFF, a lone surrogate and bytes
  // that are not session text read as U+FFFD, which no set holds. False
  // with failedAt when the bytes are not UTF-8 there or end inside a UTF-16
  // unit (FailureOf says which). units stay valid until the next call.
  bool Decode(const unsigned char* bytes, size_t length, const unsigned short*& units, size_t& count,
              size_t& failedAt);
  // "the input is not UTF-8", or that it ends inside a UTF-16 unit.
  const char* FailureOf() const;
  // Offset in bytes[0, length) of character number index as Decode read it.
  size_t OffsetOfCharacter(const unsigned char* bytes, size_t length, size_t index) const;
  // What the character at offset is, for a message: "U+00E9", "U+1F600,
  // beyond U+FFFF,", "U+D800, a lone surrogate," or U+FFFD for bytes that are
  // not session text; unit is what Decode read it as.
  std::string Describe(const unsigned char* bytes, size_t length, size_t offset, unsigned short unit) const;

  // A cut of bytes[0, size), a chunk that more input follows, with the set's
  // inverse table loaded (see FindUtf8ChunkCut).
  TextCut ChunkCut(const LegacySet& set, const unsigned char* bytes, size_t size) const;

 private:
  TextEncoding encoding_;
  std::vector<unsigned short> units_;
  std::vector<char> session_;     // a sub-string of session text with its terminating 0
  ZETUnicodeString sessionText_;  // and what it reads as
};

}  // namespace v4conv

#endif
