// Legacy text to UCS-2 through the current forward table, along the byte
// structure of the set: plain single-byte, single-byte EBCDIC (no shift
// bytes allowed), double-byte told apart by the table, and EBCDIC double-byte
// with shift-out and shift-in bytes. Also the small helpers of the class:
// shift-byte search, UCS-2 buffer growth and the NUL-separated sub-strings of
// a field.
#include <cstring>
#include <new>

#include "ZETV4CSInstance.h"
#include "engine/ZETV4CSResultBuffers.h"
#include "engine/ZETV4CSTextCodes.h"

using namespace zetv4text;

namespace {

// What happens to values that come from single bytes.
enum class Restriction { None, Iso646, Iso646KeepKatakana };

template <Restriction R>
inline unsigned short Restrict(unsigned short value) {
  if (R == Restriction::None || value <= kIso646Last) return value;
  if (R == Restriction::Iso646KeepKatakana && value >= kHalfwidthKatakanaFirst && value <= kHalfwidthKatakanaLast)
    return value;
  return kLowLine;
}

// The inputs of one conversion. The result buffer has room for one unit per
// input byte and the terminator, the most any path can write, so the loops
// store without a capacity test.
struct Run {
  const unsigned char* bytes;
  int length;
  const unsigned short* table;
  unsigned short* out;
};

// Bytes before the first 0 byte, at most length.
inline int TextLength(const unsigned char* bytes, int length) {
  const void* terminator = std::memchr(bytes, 0, static_cast<size_t>(length));
  return terminator == nullptr ? length : static_cast<int>(static_cast<const unsigned char*>(terminator) - bytes);
}

// Single-byte paths. Shift bytes (refused in EBCDIC text) are looked for
// with a fast search before the loop. A forbidden code is collected while
// storing and decided once at the end; after a failure the buffer's contents
// are of no use anyway.
template <Restriction R>
int LookUpSingleBytes(const unsigned char* bytes, int end, const unsigned short* table, unsigned short* out) {
  bool failed = false;
  for (int i = 0; i < end; ++i) {
    const unsigned short value = table[bytes[i]];
    failed |= value == kForbiddenCode;
    out[i] = Restrict<R>(value);
  }
  return failed ? 0 : 1;
}

// Long texts fold the restriction into a copy of the 256 entries and find
// out once whether any entry is forbidden; with none, which is the case of
// every shipped table, the loop is a plain table lookup.
constexpr int kFoldedTableFrom = 512;

template <Restriction R>
int LookUpSingleBytesFolded(const unsigned char* bytes, int end, const unsigned short* table, unsigned short* out) {
  unsigned short folded[256];
  bool anyForbidden = false;
  for (int code = 0; code < 256; ++code) {
    const unsigned short value = table[code];
    anyForbidden |= value == kForbiddenCode;
    folded[code] = value == kForbiddenCode ? kForbiddenCode : Restrict<R>(value);
  }
  if (anyForbidden) return LookUpSingleBytes<Restriction::None>(bytes, end, folded, out);
  for (int i = 0; i < end; ++i) out[i] = folded[bytes[i]];
  return 1;
}

template <Restriction R, bool kRefuseShiftBytes>
int ConvertSingleByte(const Run& run, int& n) {
  const unsigned char* bytes = run.bytes;
  const int end = TextLength(bytes, run.length);
  n = end;
  if (kRefuseShiftBytes && (std::memchr(bytes, kShiftOut, static_cast<size_t>(end)) != nullptr ||
                            std::memchr(bytes, kShiftIn, static_cast<size_t>(end)) != nullptr))
    return 0;
  return end < kFoldedTableFrom ? LookUpSingleBytes<R>(bytes, end, run.table, run.out)
                                : LookUpSingleBytesFolded<R>(bytes, end, run.table, run.out);
}

// Double-byte text without shift bytes: a pair whose entry is LOW LINE is no
// double-byte character, so its first byte is a single-byte code.
template <Restriction R>
int ConvertTableDecided(const Run& run, int& n) {
  const unsigned char* bytes = run.bytes;
  const unsigned short* table = run.table;
  unsigned short* out = run.out;
  int i = 0;
  int stored = 0;
  while (i < run.length - 1) {
    const unsigned lead = bytes[i];
    const unsigned trail = bytes[i + 1];
    if (lead == 0 || trail == 0) break;
    const unsigned short pair = table[(lead << 8) | trail];
    if (pair == kForbiddenCode) return 0;
    if (pair != kLowLine) {
      out[stored++] = pair;
      i += 2;
      continue;
    }
    const unsigned short single = table[lead];
    if (single == kForbiddenCode) return 0;
    out[stored++] = Restrict<R>(single);
    i += 1;
  }
  // The last byte, or the byte before a terminator, is always a single-byte code.
  if (i < run.length && bytes[i] != 0) {
    const unsigned short single = table[bytes[i]];
    if (single == kForbiddenCode) return 0;
    out[stored++] = Restrict<R>(single);
  }
  n = stored;
  return 1;
}

// EBCDIC double-byte text: single-byte state at the start, SO and SI switch.
// Trail bytes are never taken for shift bytes.
template <Restriction R>
int ConvertShifted(const Run& run, int& n) {
  const unsigned char* bytes = run.bytes;
  const unsigned short* table = run.table;
  unsigned short* out = run.out;
  const int last = run.length - 1;
  int i = 0;
  int stored = 0;
  bool doubleByte = false;
  while (i < last) {
    if (!doubleByte) {
      const unsigned char byte = bytes[i];
      if (byte == 0) {
        n = stored;
        return 1;
      }
      if (byte == kShiftOut) {
        doubleByte = true;
        ++i;
        continue;
      }
      if (byte == kShiftIn) return 0;
      const unsigned short single = table[byte];
      if (single == kForbiddenCode) return 0;
      out[stored++] = Restrict<R>(single);
      ++i;
    } else {
      const unsigned lead = bytes[i];
      const unsigned trail = bytes[i + 1];
      if (lead == 0) return 0;
      if (trail == 0) {
        if (lead != kShiftIn) return 0;
        n = stored;
        return 1;
      }
      if (lead == kShiftOut) return 0;
      if (lead == kShiftIn) {
        doubleByte = false;
        ++i;
        continue;
      }
      const unsigned short pair = table[(lead << 8) | trail];
      if (pair == kForbiddenCode) return 0;
      out[stored++] = pair;
      i += 2;
    }
  }
  // At most one byte is left. A final shift-in may be missing.
  if (i < run.length && bytes[i] != 0) {
    const unsigned char byte = bytes[i];
    if (doubleByte) {
      if (byte != kShiftIn) return 0;
    } else {
      if (byte == kShiftOut || byte == kShiftIn) return 0;
      const unsigned short single = table[byte];
      if (single == kForbiddenCode) return 0;
      out[stored++] = Restrict<R>(single);
    }
  }
  n = stored;
  return 1;
}

enum class Path { PlainSingleByte, EbcdicSingleByte, TableDecided, Shifted };

template <Restriction R>
int ConvertAlong(Path path, const Run& run, int& n) {
  switch (path) {
    case Path::PlainSingleByte:
      return ConvertSingleByte<R, false>(run, n);
    case Path::EbcdicSingleByte:
      return ConvertSingleByte<R, true>(run, n);
    case Path::TableDecided:
      return ConvertTableDecided<R>(run, n);
    case Path::Shifted:
      return ConvertShifted<R>(run, n);
  }
  return 0;
}

}  // namespace

int ZETV4CSInstance::V4CStoUCS2(const char* text, int length, unsigned short*& out, int& outLength) {
  delete[] out;
  out = nullptr;
  if (text == nullptr || length < 0 || _V4CSSRCNByteMax < 1 || _TransTable == nullptr) return 0;
  if (length == 0) {
    outLength = 0;
    return 1;
  }

  // A result never has more units than the text has bytes: sized so, the
  // buffer never grows and the cost stays linear in the length.
  out = new (std::nothrow) unsigned short[static_cast<size_t>(length) + 1];
  if (out == nullptr) return 0;
  AdviseLongResultBuffer(out, (static_cast<size_t>(length) + 1) * sizeof(unsigned short));

  const bool singleByte = _V4CSSRCNByteMax == 1;
  const bool ebcdic = _V4CSSRCBaseCoding == kEbcdicBase;
  const Path path = singleByte ? (ebcdic ? Path::EbcdicSingleByte : Path::PlainSingleByte)
                               : (ebcdic ? Path::Shifted : Path::TableDecided);
  const Run run{reinterpret_cast<const unsigned char*>(text), length, _TransTable, out};
  int n = 0;
  int converted;
  if (_ISO646Only == 0)
    converted = ConvertAlong<Restriction::None>(path, run, n);
  else if (_V4CSKeepKATAKANA == 0)
    converted = ConvertAlong<Restriction::Iso646>(path, run, n);
  else
    converted = ConvertAlong<Restriction::Iso646KeepKatakana>(path, run, n);
  if (!converted) return 0;

  out[n] = 0;
  outLength = n;
  return 1;
}

int ZETV4CSInstance::FindSOorSI(const char* text, int length, int& position) {
  if (text == nullptr || position < 0) return 0;
  while (position < length) {
    const unsigned char byte = static_cast<unsigned char>(text[position]);
    if (byte == kShiftOut) return 1;
    if (byte == kShiftIn) return 2;
    ++position;
  }
  return 0;
}

void ZETV4CSInstance::ReallocUCS2(unsigned short*& buffer, int& capacity) {
  const size_t kept = capacity > 0 ? static_cast<size_t>(capacity) : 0;
  unsigned short* grown = new (std::nothrow) unsigned short[kept + 257];
  if (grown == nullptr) return;  // buffer and capacity stay as they were
  if (buffer != nullptr && kept > 0) std::memcpy(grown, buffer, kept * sizeof(unsigned short));
  delete[] buffer;
  buffer = grown;
  capacity += 256;
}

int ZETV4CSInstance::FindSubString(const char*& text, int& length, int& skipped) {
  if (text == nullptr || length == 0) return 0;
  skipped = 0;
  if (length < 0) return 0;
  while (skipped < length && *text == 0) {
    ++skipped;
    ++text;
  }
  if (skipped >= length) return 0;
  length -= skipped;
  const int count = TextLength(reinterpret_cast<const unsigned char*>(text), length);
  length -= count;
  return count;
}
