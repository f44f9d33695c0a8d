// Walking legacy text character by character without converting it.
#include "LegacyText.h"

namespace v4conv {

namespace {
constexpr unsigned char kShiftOut = 0x0E;
constexpr unsigned char kShiftIn = 0x0F;
constexpr unsigned short kLowLine = 0x005F;
constexpr unsigned short kRefused = 0xFFFE;
}  // namespace

ChunkCut FindChunkCut(const LegacySet& set, const unsigned char* bytes, size_t size, bool startsShiftedOut) {
  if (size < 2) return {size, startsShiftedOut};
  // A 0 byte ends a sub-string: cutting after the last one splits nothing.
  for (size_t i = size; i-- > 0;) {
    if (bytes[i] == 0) return {i + 1, false};
  }
  if (set.type == 1) return {size - 1, false};
  size_t boundary = 0;  // last character boundary before the final byte
  bool shifted = startsShiftedOut;
  bool shiftedAtBoundary = shifted;
  size_t i = 0;
  while (i + 1 < size) {
    size_t step;
    if (set.IsShifted()) {
      if (!shifted) {
        if (bytes[i] == kShiftOut) shifted = true;
        step = 1;
      } else if (bytes[i] == kShiftIn) {
        shifted = false;
        step = 1;
      } else {
        step = 2;
      }
    } else {
      const unsigned short value = set.forward[bytes[i] * 256u + bytes[i + 1]];
      step = value == kLowLine ? 1 : 2;
    }
    if (i + step >= size) break;  // the last byte may start a character
    const bool afterShiftOut = set.IsShifted() && bytes[i] == kShiftOut && shifted && step == 1;
    i += step;
    // A text may end in double-byte state, but not on its shift-out byte.
    if (!afterShiftOut) {
      boundary = i;
      shiftedAtBoundary = shifted;
    }
  }
  if (boundary == 0) return {size, shifted};
  return {boundary, shiftedAtBoundary};
}

namespace {

// The first failing byte of one sub-string (no 0 bytes), or size.
size_t FirstUnconvertibleInSubString(const LegacySet& set, const unsigned char* bytes, size_t size, bool shifted) {
  if (set.type == 1) {
    for (size_t i = 0; i < size; ++i) {
      if (set.forward[bytes[i]] == kRefused) return i;
      if (set.base == 1 && (bytes[i] == kShiftOut || bytes[i] == kShiftIn)) return i;
    }
    return size;
  }
  if (!set.IsShifted()) {
    for (size_t i = 0; i < size;) {
      if (i + 1 < size) {
        const unsigned short value = set.forward[bytes[i] * 256u + bytes[i + 1]];
        if (value == kRefused) return i;
        if (value != kLowLine) {
          i += 2;
          continue;
        }
      }
      if (set.forward[bytes[i]] == kRefused) return i;
      ++i;
    }
    return size;
  }
  for (size_t i = 0; i < size;) {
    if (!shifted) {
      if (bytes[i] == kShiftIn) return i;
      if (bytes[i] == kShiftOut) {
        if (i + 1 == size) return i;
        shifted = true;
      } else if (set.forward[bytes[i]] == kRefused) {
        return i;
      }
      ++i;
    } else if (bytes[i] == kShiftIn) {
      shifted = false;
      ++i;
    } else {
      if (bytes[i] == kShiftOut || i + 1 == size) return i;
      if (set.forward[bytes[i] * 256u + bytes[i + 1]] == kRefused) return i;
      i += 2;
    }
  }
  return size;
}

}  // namespace

size_t FirstUnconvertibleByte(const LegacySet& set, const unsigned char* bytes, size_t size, bool startsShiftedOut) {
  bool shifted = startsShiftedOut;
  for (size_t start = 0; start < size;) {
    size_t end = start;
    while (end < size && bytes[end] != 0) ++end;
    const size_t bad = FirstUnconvertibleInSubString(set, bytes + start, end - start, shifted);
    if (bad < end - start) return start + bad;
    shifted = false;  // the shift state starts anew after a 0 byte
    start = end + 1;
  }
  return size;
}

}  // namespace v4conv
