// Cutting UTF-8 input between characters that keep their runs.
#include "UnicodeText.h"

#include "ZETUtf8.h"

namespace v4conv {

namespace {

// Start of the character that ends at end (end > 0): back over at most three
// continuation bytes.
size_t StartOfCharacterBefore(const unsigned char* bytes, size_t end) {
  size_t start = end - 1;
  while (start > 0 && end - start < 4 && (bytes[start] & 0xC0) == 0x80) --start;
  return start;
}

}  // namespace

size_t Utf8CharacterAt(const unsigned char* bytes, size_t size, char16_t& unit) {
  // The shortest prefix that decodes as one whole character is it.
  char16_t units[4];
  for (size_t length = 1; length <= 4 && length <= size; ++length) {
    const zethost::utf8::Result result = zethost::utf8::ToUcs2(bytes, length, units, zethost::utf8::Mode::kStrict);
    if (result.status == zethost::utf8::Status::kInvalid) return 0;
    if (result.status == zethost::utf8::Status::kOk && result.written == 1) {
      unit = units[0];
      return length;
    }
  }
  return 0;
}

TextCut FindUtf8ChunkCut(const LegacySet& set, const unsigned char* bytes, size_t size) {
  // Characters from complete on are not all there yet.
  const size_t complete = zethost::utf8::CompletePrefix(bytes, size);
  if (complete == 0) return {size, false};
  // Walk back over pairs of neighbouring characters [before, at) and [at, after).
  size_t after = complete;
  size_t at = StartOfCharacterBefore(bytes, after);
  while (at > 0) {
    const size_t before = StartOfCharacterBefore(bytes, at);
    char16_t first = 0, second = 0;
    const bool firstValid = Utf8CharacterAt(bytes + before, at - before, first) == at - before;
    const bool secondValid = Utf8CharacterAt(bytes + at, after - at, second) == after - at;
    // Bytes that are not UTF-8 fail the run at their own offset on either side.
    if (!firstValid || !secondValid || first == 0 || second == 0) return {at, false};
    if (set.Holds(first) && set.Holds(second)) {
      const bool shiftedRun = set.IsShifted() && set.IsDoubleWidth(first) && set.IsDoubleWidth(second);
      return {at, shiftedRun};
    }
    after = at;
    at = before;
  }
  return {complete, false};
}

}  // namespace v4conv
