// Cutting UTF-8 input between characters that keep their runs.
#include "UnicodeText.h"

#include "Utf8.h"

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

Utf8Cut FindUtf8ChunkCut(const LegacySet& set, const unsigned char* bytes, size_t size) {
  // Characters from complete on are not all there yet.
  const size_t complete = CompleteUtf8Prefix(bytes, size);
  if (complete == 0) return {size, false};
  // Walk back over pairs of neighbouring characters [before, at) and [at, after).
  size_t after = complete;
  size_t at = StartOfCharacterBefore(bytes, after);
  while (at > 0) {
    const size_t before = StartOfCharacterBefore(bytes, at);
    char16_t first = 0, second = 0;
    const bool firstValid = DecodeUtf8Character(bytes + before, at - before, first) == at - before;
    const bool secondValid = DecodeUtf8Character(bytes + at, after - at, second) == after - at;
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
