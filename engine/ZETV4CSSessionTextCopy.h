// Copying session text into a span of a field without cutting a character.
#ifndef ZETV4CSSESSIONTEXTCOPY_H
#define ZETV4CSSESSIONTEXTCOPY_H

#include <stddef.h>

class ZETUnicodeString;

// Writes the session text of text (up to its terminator) to destination when
// it fits span bytes; otherwise the session text of the longest run of its
// first characters that fits. Returns the bytes written.
size_t CopyWholeSessionCharacters(const ZETUnicodeString& text, size_t span, char* destination);

#endif
