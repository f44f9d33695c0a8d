// Reading UTF-8, UTF-16 and session text for encode.
#include "InputText.h"

#include <cstdio>
#include <cstring>

#include "ZETUtf8.h"

namespace v4conv {

namespace {

// Turns raw input bytes into UCS-2 units and maps a unit's index back to its byte offset,
// branching on the encoding throughout. Decode fills buffers held by the object, so its result
// lasts only until the next call. OffsetOfCharacter must count characters just as Decode does, a
// surrogate pair as one, or messages would point at the wrong byte; Describe then rereads the
// bytes there, since the unit alone has lost any character that became U+FFFD. ChunkCut works on
// undecoded bytes and picks where a chunk may end when more input follows.
constexpr unsigned short kReplacement = 0xFFFD;

std::string UnitName(unsigned long code) {
  // Holds "U+", up to 16 hex digits of a 64-bit long and the terminating 0.
  char name[24];
  std::snprintf(name, sizeof name, "U+%04lX", code);
  return name;
}

// The code point of the UTF-8 character at bytes[0, size), well-formed.
unsigned long Utf8CodePoint(const unsigned char* bytes, size_t size) {
  const unsigned char lead = bytes[0];
  const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2 82
  // AC gives 0x2, then 0x82, then 0x20AC.
  unsigned long code = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length && i < size; ++i) code = code << 6 | (bytes[i] & 0x3F);
  return code;
}

}  // namespace

size_t InputText::ByteOrderMark(const unsigned char* bytes, size_t size) const {
  static const unsigned char kUtf8[] = {0xEF, 0xBB, 0xBF};
  switch (encoding_) {
    case TextEncoding::kUtf8:
      return size >= 3 && std::memcmp(bytes, kUtf8, 3) == 0 ? 3 : 0;
    case TextEncoding::kUtf16Le:
    case TextEncoding::kUtf16Be:
      // The unit is read in the input's own byte order, so FE FF counts as a mark for UTF-16BE but
      // not for UTF-16LE.
      return size >= 2 && Utf16UnitAt(encoding_, bytes) == 0xFEFF ? 2 : 0;
    case TextEncoding::kSession:
      break;
  }
  return 0;
}

size_t InputText::SubStringEnd(const unsigned char* bytes, size_t start, size_t size) const {
  if (!IsUtf16(encoding_)) {
    const void* zero = std::memchr(bytes + start, 0, size - start);
    return zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - bytes) : size;
  }
  // Steps by whole units from start, which must lie on a unit boundary: in UTF-16LE, 41 00 00 01
  // is two nonzero units although two 0 bytes touch. An odd last byte is not examined.
  for (size_t at = start; at + 1 < size; at += 2) {
    if (bytes[at] == 0 && bytes[at + 1] == 0) return at;
  }
  return size;
}

size_t InputText::LineEnd(const unsigned char* bytes, size_t size) const {
  if (!IsUtf16(encoding_)) {
    const void* newline = std::memchr(bytes, '\n', size);
    return newline ? static_cast<size_t>(static_cast<const unsigned char*>(newline) - bytes) : size;
  }
  for (size_t at = 0; at + 1 < size; at += 2) {
    // Compares whole units because a 0x0A byte can be half of another character, such as U+010A.
    if (Utf16UnitAt(encoding_, bytes + at) == '\n') return at;
  }
  return size;
}

// For UTF-16 this reads two bytes, so the caller must have both available.
bool InputText::IsUnit(const unsigned char* at, char c) const {
  return IsUtf16(encoding_) ? Utf16UnitAt(encoding_, at) == static_cast<unsigned char>(c) : *at == c;
}

const char* InputText::FailureOf() const {
  return IsUtf16(encoding_) ? "the input ends inside a UTF-16 code unit" : "the input is not UTF-8";
}

bool InputText::Decode(const unsigned char* bytes, size_t length, const unsigned short*& units, size_t& count,
                       size_t& failedAt) {
  switch (encoding_) {
    case TextEncoding::kUtf8: {
      // One unit per byte is always enough, as no UTF-8 character is shorter than a byte. The
      // buffer grows but never shrinks; count, not its size, tells how much is valid.
      if (units_.size() < length) units_.resize(length);
      const zethost::utf8::Result decoded = zethost::utf8::ToUcs2(bytes, length, units_.data(), zethost::utf8::Mode::kStrict);
      if (decoded.status != zethost::utf8::Status::kOk) {
        failedAt = decoded.read;
        return false;
      }
      count = decoded.written;
      break;
    }
    case TextEncoding::kUtf16Le:
    case TextEncoding::kUtf16Be: {
      if (length % 2 != 0) {
        failedAt = length - 1;
        return false;
      }
      if (units_.size() < length / 2) units_.resize(length / 2);
      count = 0;
      for (size_t at = 0; at < length; at += 2) {
        const unsigned short unit = Utf16UnitAt(encoding_, bytes + at);
        // Stepping over the low half here makes a pair yield one unit: D83D DE00 becomes a single
        // U+FFFD. The at + 3 test ensures that the second unit is complete.
        if (IsHighSurrogate(unit) && at + 3 < length && IsLowSurrogate(Utf16UnitAt(encoding_, bytes + at + 2))) at += 2;
        units_[count++] = IsSurrogate(unit) ? kReplacement : unit;
      }
      break;
    }
    case TextEncoding::kSession:
      session_.assign(bytes, bytes + length);
      session_.push_back('\0');
      sessionText_ = session_.data();
      units = sessionText_.ConvertToUCChar();
      count = static_cast<size_t>(sessionText_.GetLengthInChar());
      // Returns here because units already points into sessionText_, not units_.
      return true;
  }
  units = units_.data();
  return true;
}

size_t InputText::OffsetOfCharacter(const unsigned char* bytes, size_t length, size_t index) const {
  switch (encoding_) {
    case TextEncoding::kUtf8: {
      size_t seen = 0;
      for (size_t at = 0; at < length; ++at) {
        // Continuation bytes (10xxxxxx) are skipped, so only the first byte of each character is
        // counted. An index past the last character gives length.
        if ((bytes[at] & 0xC0) != 0x80 && seen++ == index) return at;
      }
      return length;
    }
    case TextEncoding::kUtf16Le:
    case TextEncoding::kUtf16Be: {
      size_t seen = 0;
      for (size_t at = 0; at + 1 < length; at += 2) {
        if (seen++ == index) return at;
        if (IsHighSurrogate(Utf16UnitAt(encoding_, bytes + at)) && at + 3 < length &&
            IsLowSurrogate(Utf16UnitAt(encoding_, bytes + at + 2)))
          at += 2;
      }
      return length;
    }
    case TextEncoding::kSession:
      break;
  }
  // Session text: the shortest prefix that reads as more than index
  // characters ends with the first byte of that character (an incomplete
  // character reads as one U+FFFD).
  size_t low = 0, high = length;
  // Prefixes of low bytes read as at most index characters, so low ends at the offset sought.
  // Rounding middle up keeps it above low, without which low = middle could loop forever. For "ab"
  // and index 1, middle is 2 (too many), then 1, giving offset 1.
  while (low < high) {
    const size_t middle = low + (high - low) / 2 + 1;
    const ZETUnicodeString prefix(reinterpret_cast<const char*>(bytes), middle);
    if (static_cast<size_t>(prefix.GetLengthInChar()) > index) {
      high = middle - 1;
    } else {
      low = middle;
    }
  }
  return low;
}

std::string InputText::Describe(const unsigned char* bytes, size_t length, size_t offset, unsigned short unit) const {
  // With no byte left to reread, the decoded unit is all there is to name.
  if (offset >= length) return UnitName(unit);
  if (encoding_ == TextEncoding::kUtf8) {
    const unsigned long code = Utf8CodePoint(bytes + offset, length - offset);
    return UnitName(code) + (code > 0xFFFF ? ", beyond U+FFFF," : "");
  }
  if (IsUtf16(encoding_)) {
    const unsigned short first = Utf16UnitAt(encoding_, bytes + offset);
    if (!IsSurrogate(first)) return UnitName(first);
    if (IsHighSurrogate(first) && offset + 3 < length) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      const unsigned short second = Utf16UnitAt(encoding_, bytes + offset + 2);
      if (IsLowSurrogate(second))
        return UnitName(0x10000 + ((static_cast<unsigned long>(first) - 0xD800) << 10) + (second - 0xDC00)) +
               ", beyond U+FFFF,";
    }
    return UnitName(first) + ", a lone surrogate,";
  }
  return unit == kReplacement ? "U+FFFD (bytes that are not session text)" : UnitName(unit);
}

TextCut InputText::ChunkCut(const LegacySet& set, const unsigned char* bytes, size_t size) const {
  // A cut needs a character on both sides, so a shorter chunk is taken whole.
  if (size < 2) return {size, false};
  if (encoding_ == TextEncoding::kUtf8) return FindUtf8ChunkCut(set, bytes, size);
  if (IsUtf16(encoding_)) {
    // Between two units the set holds (never between the halves of a pair)
    // or next to a 0 unit; else before a final high surrogate.
    size_t complete = size & ~size_t{1};
    if (complete >= 2 && IsHighSurrogate(Utf16UnitAt(encoding_, bytes + complete - 2))) complete -= 2;
    // Searches backwards to keep the chunk as long as possible. The end itself is not tried, since
    // the unit that follows it is unknown.
    for (size_t at = complete >= 2 ? complete - 2 : 0; at >= 2; at -= 2) {
      const unsigned short first = Utf16UnitAt(encoding_, bytes + at - 2);
      const unsigned short second = Utf16UnitAt(encoding_, bytes + at);
      if (first == 0 || second == 0) return {at, false};
      // The flag is true when a shifted set has double-width characters on both sides of the cut.
      if (set.Holds(first) && set.Holds(second))
        return {at, set.IsShifted() && set.IsDoubleWidth(first) && set.IsDoubleWidth(second)};
    }
    // Falls back to all complete units; if that leaves nothing, as with a lone high surrogate,
    // returns the whole size so that the cut is never 0.
    return {complete > 0 ? complete : size, false};
  }
  // Session text: a byte below 0x40 is a character of its own in every ANSI
  // code page (trail bytes start at 0x40), and an ASCII byte after it starts
  // the next; cut between two such characters the set holds, or after a 0.
  size_t lastLow = 0;
  for (size_t at = size - 1; at >= 1; --at) {
    const unsigned char first = bytes[at - 1], second = bytes[at];
    // Both bytes are below 0x80 past this test, so they serve directly as Unicode values for
    // Holds.
    if (first >= 0x40 || second >= 0x80) continue;
    if (first == 0 || second == 0) return {at, false};
    if (set.Holds(first) && set.Holds(second))
      return {at, set.IsShifted() && set.IsDoubleWidth(first) && set.IsDoubleWidth(second)};
    // The first hit of the backward scan is the rightmost boundary between whole characters, kept
    // in case no pair is held by the set. 0 can mean none because at stays at 1 or more.
    if (lastLow == 0) lastLow = at;
  }
  return {lastLow > 0 ? lastLow : size, false};
}

}  // namespace v4conv
