// The operating system's locale service on Windows: the system's own
// GetThreadLocale and GetLocaleInfoW. CMake puts this folder before
// platform/ on Windows, so the library's callers read the same names as
// elsewhere; the overload takes the UTF-16 buffer as char16_t, which is
// wchar_t's layout on Windows.
#ifndef ZETLOCALESERVICE_H
#define ZETLOCALESERVICE_H

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 units are wchar_t on Windows");

inline int GetLocaleInfoW(LCID locale, LCTYPE type, char16_t* buffer, int size) {
  return ::GetLocaleInfoW(locale, type, reinterpret_cast<wchar_t*>(buffer), size);
}

#endif
