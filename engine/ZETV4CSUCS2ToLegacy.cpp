// UCS-2 to legacy text through the current inverse table: one byte per
// single-byte code, lead and trail byte per double-byte code, the set's own
// LOW LINE or FULLWIDTH LOW LINE for a character it cannot hold. A result is
// single-byte or double-byte text, never both.
#include <climits>
#include <cstring>
#include <new>

#include "ZETV4CSInstance.h"
#include "engine/ZETV4CSResultBuffers.h"
#include "engine/ZETV4CSTextCodes.h"

using namespace zetv4text;

namespace {

struct Code {
  unsigned char first;   // 0 for a single-byte code, else the lead byte
  unsigned char second;  // the single-byte code or the trail byte
};

inline Code EntryOf(const unsigned char* inverse, unsigned short ucs) {
  const unsigned char* entry = inverse + 2 * static_cast<unsigned>(ucs);
  return Code{entry[0], entry[1]};
}

inline bool Unmappable(Code code) { return code.first == kNoCodeByte && code.second == kNoCodeByte; }
inline bool DoubleWidth(Code code) { return code.first != 0; }

// Units before the first 0 unit, at most length.
int TextLength(const unsigned short* text, int length) {
  int end = 0;
  while (end < length && text[end] != 0) ++end;
  return end;
}

// The rest of a single-width result from unit i on; 0 on a double-width character.
int ConvertSingleWidth(const unsigned char* inverse, const unsigned short* text, int i, int end,
                       unsigned char replacement, unsigned char* out, int& n) {
  for (; i < end; ++i) {
    const Code code = EntryOf(inverse, text[i]);
    if (code.first == 0)
      out[n++] = code.second;
    else if (Unmappable(code))
      out[n++] = replacement;
    else
      return 0;
  }
  return 1;
}

// The rest of a double-width result from unit i on; 0 on a single-width character.
int ConvertDoubleWidth(const unsigned char* inverse, const unsigned short* text, int i, int end, Code replacement,
                       unsigned char* out, int& n) {
  for (; i < end; ++i) {
    Code code = EntryOf(inverse, text[i]);
    if (Unmappable(code))
      code = replacement;
    else if (code.first == 0)
      return 0;
    out[n] = code.first;
    out[n + 1] = code.second;
    n += 2;
  }
  return 1;
}

}  // namespace

int ZETV4CSInstance::UCS2toV4CS(const unsigned short* text, int length, char*& out, int& outLength, int& width) {
  delete[] out;
  out = nullptr;
  if (text == nullptr || length < 0 || _V4CSSRCNByteMax < 1 || _TransTableInvers == nullptr) return 0;
  if (length == 0) {
    outLength = 0;
    return 1;
  }

  const unsigned char* inverse = _TransTableInvers;
  const Code lowLine = EntryOf(inverse, kLowLine);
  if (Unmappable(lowLine)) return 0;
  const unsigned char singleReplacement = lowLine.second;
  const bool singleCodesOnly = _NODBCS == 1;
  // A set that is not converted as double-byte has no FULLWIDTH LOW LINE of
  // its own to stand in; two of its LOW LINE codes do.
  Code doubleReplacement{singleReplacement, singleReplacement};
  if (_V4CSSRCNByteMax > 1 && !singleCodesOnly) {
    doubleReplacement = EntryOf(inverse, kFullwidthLowLine);
    if (Unmappable(doubleReplacement)) return 0;
  }

  // At most one byte per unit with single-byte codes only, else two: sized
  // so, the buffer never grows. A count that an int cannot hold fails.
  if (!singleCodesOnly && length > (INT_MAX - 1) / 2) return 0;
  const size_t capacity = singleCodesOnly ? static_cast<size_t>(length) : 2 * static_cast<size_t>(length);
  unsigned char* bytes = new (std::nothrow) unsigned char[capacity + 1];
  if (bytes == nullptr) return 0;
  AdviseLongResultBuffer(bytes, capacity + 1);
  out = reinterpret_cast<char*>(bytes);

  const int end = TextLength(text, length);
  int n = 0;
  bool doubleWidth = false;
  int converted = 1;
  if (singleCodesOnly) {
    for (int i = 0; i < end; ++i) {
      const Code code = EntryOf(inverse, text[i]);
      bytes[n++] = code.first == 0 ? code.second : singleReplacement;
    }
  } else if (end > 0) {
    int i = 0;
    if (Unmappable(EntryOf(inverse, text[0]))) {
      // A leading run of unmappable characters takes the width of the first
      // mappable character after it; with none, single-byte replacements.
      int k = 1;
      while (k < end && Unmappable(EntryOf(inverse, text[k]))) ++k;
      doubleWidth = k < end && DoubleWidth(EntryOf(inverse, text[k]));
      for (int r = 0; r < k; ++r) {
        if (doubleWidth) {
          bytes[n++] = doubleReplacement.first;
          bytes[n++] = doubleReplacement.second;
        } else {
          bytes[n++] = singleReplacement;
        }
      }
      i = k;
    } else {
      doubleWidth = DoubleWidth(EntryOf(inverse, text[0]));
    }
    converted = doubleWidth ? ConvertDoubleWidth(inverse, text, i, end, doubleReplacement, bytes, n)
                            : ConvertSingleWidth(inverse, text, i, end, singleReplacement, bytes, n);
  }
  if (!converted) {
    delete[] out;
    out = nullptr;
    return 0;
  }

  bytes[n] = 0;
  outLength = n;
  width = doubleWidth ? 2 : 1;
  return 1;
}

void ZETV4CSInstance::ReallocChar(char*& buffer, int& capacity) {
  const size_t kept = capacity > 0 ? static_cast<size_t>(capacity) : 0;
  char* grown = new (std::nothrow) char[kept + 257];
  if (grown == nullptr) return;  // buffer and capacity stay as they were
  if (buffer != nullptr && kept > 0) std::memcpy(grown, buffer, kept);
  delete[] buffer;
  buffer = grown;
  capacity += 256;
}
