// Operations shared between the parts of the foundation stand-in; not exported.
#ifndef ZETFOUNDATIONINTERNAL_H
#define ZETFOUNDATIONINTERNAL_H

#include <stddef.h>

#include <string>

namespace zethost {
namespace detail {

// The ANSI code page the locale service reports now, as decimal text; false
// when the service fails (no locale, "C", "POSIX", unknown locale, override).
bool AnsiCodePageText(std::string& codePage);
// Grows by one at every change of the locale service's override, so that
// whatever was worked out from its answer can see that it is stale.
unsigned LocaleGeneration();

// Session text <-> UCS-2 in the session's code page. Decoding writes at most
// one unit per byte into units (room for length units) and returns the count;
// undecodable bytes and characters outside the BMP become U+FFFD. Encoding
// writes NUL-terminated text into buffer, growing it (new[]/delete[]) as
// needed, and returns its length; characters that do not encode become "?".
size_t DecodeSessionText(const unsigned char* bytes, size_t length, unsigned short* units);
size_t EncodeSessionText(const unsigned short* units, size_t count, char*& buffer, size_t& capacity);
// Generation of the session encoding in use now (never 0).
unsigned SessionEncodingGeneration();

// UCS-2 -> UTF-8 appended to out; surrogate units become U+FFFD.
void AppendUtf8(const unsigned short* units, size_t count, std::string& out);

}  // namespace detail
}  // namespace zethost

#endif
