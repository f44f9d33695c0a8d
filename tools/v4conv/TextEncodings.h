// The encodings of the Unicode side of decode and encode: UTF-8, UTF-16 in
// either byte order, and session text (the 8-bit text of the locale's ANSI
// code page). The library works in UCS-2: a character beyond U+FFFF, or a
// lone surrogate, has no place in it.
#ifndef V4CONV_TEXTENCODINGS_H
#define V4CONV_TEXTENCODINGS_H

#include <cstddef>
#include <string>

namespace v4conv {

enum class TextEncoding { kUtf8, kUtf16Le, kUtf16Be, kSession };

// The encoding --to or --from names: utf-8 (utf8), utf-16le, utf-16be or
// session, in any case; false for any other name.
bool TextEncodingNamed(const std::string& name, TextEncoding& encoding);

inline bool IsUtf16(TextEncoding encoding) {
  return encoding == TextEncoding::kUtf16Le || encoding == TextEncoding::kUtf16Be;
}
// Bytes of one code unit: 2 in UTF-16, else 1.
inline size_t UnitBytes(TextEncoding encoding) { return IsUtf16(encoding) ? 2 : 1; }

inline unsigned short Utf16UnitAt(TextEncoding encoding, const unsigned char* at) {
  return encoding == TextEncoding::kUtf16Le ? static_cast<unsigned short>(at[0] | at[1] << 8)
                                            : static_cast<unsigned short>(at[0] << 8 | at[1]);
}
inline void PutUtf16Unit(TextEncoding encoding, unsigned short unit, unsigned char* at) {
  const unsigned char high = static_cast<unsigned char>(unit >> 8), low = static_cast<unsigned char>(unit);
  at[0] = encoding == TextEncoding::kUtf16Le ? low : high;
  at[1] = encoding == TextEncoding::kUtf16Le ? high : low;
}

inline bool IsSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
inline bool IsHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
inline bool IsLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The ASCII character c as one code unit of encoding.
std::string UnitOf(TextEncoding encoding, char c);

}  // namespace v4conv

#endif
