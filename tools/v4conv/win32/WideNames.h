// Text between v4conv (UTF-8 inside) and the Windows API (UTF-16 names and
// messages).
#ifndef V4CONV_WIN32_WIDENAMES_H
#define V4CONV_WIN32_WIDENAMES_H

#include <string>

namespace v4conv {

// A name as the system takes it; text that is not UTF-8 (it cannot come
// from the command line, which is UTF-16) reads as U+FFFD.
std::wstring WideFromUtf8(const std::string& text);
// Unpaired surrogates, which a Windows name may hold, become U+FFFD.
std::string Utf8FromWide(const wchar_t* units, size_t count);
std::string Utf8FromWide(const std::wstring& units);
// The system's text for a GetLastError() code, on one line.
std::string SystemErrorText(unsigned long code);
// The session text of the library (the locale's ANSI code page) as UTF-8,
// and back: the library's paths are session text.
std::string Utf8FromSessionText(const std::string& text);
std::string SessionTextFromWide(const std::wstring& units);

}  // namespace v4conv

#endif
