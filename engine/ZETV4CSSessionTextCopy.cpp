// Session text may have characters of more than one byte, and only the
// foundation library knows its code page. So where text is too long for its
// span, the longest fitting prefix is found on the UCS-2 side: the session
// text of a prefix of the units is always made of whole characters.
#include "engine/ZETV4CSSessionTextCopy.h"

#include <cstring>

#include "ZETFoundation.h"

namespace {

size_t SessionLength(const char* text) { return text == nullptr ? 0 : std::strlen(text); }

}  // namespace

size_t CopyWholeSessionCharacters(const ZETUnicodeString& text, size_t span, char* destination) {
  const char* whole = text.ConvertToChar();
  size_t length = SessionLength(whole);
  if (length <= span) {
    if (length > 0) std::memcpy(destination, whole, length);
    return length;
  }

  // Longer text has longer session text: search the longest prefix that fits.
  // The empty prefix fits, the whole text does not. Rare: only text cut by
  // its span gets here.
  const unsigned short* units = text.ConvertToUCChar();
  int fits = 0;
  int tooLong = text.GetLengthInChar();
  ZETUnicodeString prefix;
  while (tooLong - fits > 1) {
    const int middle = fits + (tooLong - fits) / 2;
    if (prefix.BuildFromUCChar(units, middle) && SessionLength(prefix.ConvertToChar()) <= span)
      fits = middle;
    else
      tooLong = middle;
  }
  if (fits == 0 || !prefix.BuildFromUCChar(units, fits)) return 0;
  const char* kept = prefix.ConvertToChar();
  length = SessionLength(kept);
  if (length > span) return 0;  // a code page whose text does not grow with its prefix
  std::memcpy(destination, kept, length);
  return length;
}
