// The operating system's locale service: the calling thread's locale and its
// default ANSI code page, as decimal UTF-16 text.
#ifndef ZETLOCALESERVICE_H
#define ZETLOCALESERVICE_H

#define ZETLOCALE_API __attribute__((visibility("default")))

typedef unsigned int LCID;

enum { LOCALE_IDEFAULTANSICODEPAGE = 4100 };

extern "C" {
ZETLOCALE_API LCID GetThreadLocale(void);
// Writes the answer with its terminator into buffer (size code units) and
// returns the number of code units written, or 0 on failure.
ZETLOCALE_API int GetLocaleInfoW(LCID locale, unsigned int type, char16_t* buffer, int size);
}

#endif
