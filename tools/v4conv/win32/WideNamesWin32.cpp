// UTF-8, UTF-16 and session text at the edge of the Windows API.
#include "win32/WideNames.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <vector>

#include "ZETFoundation.h"

namespace v4conv {

std::wstring WideFromUtf8(const std::string& text) {
  if (text.empty()) return std::wstring();
  const int size = static_cast<int>(text.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  if (units <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, &wide[0], units);
  return wide;
}

std::string Utf8FromWide(const wchar_t* units, size_t count) {
  if (count == 0) return std::string();
  const int size = static_cast<int>(count);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, units, size, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string text(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, units, size, &text[0], bytes, nullptr, nullptr);
  return text;
}

std::string Utf8FromWide(const std::wstring& units) { return Utf8FromWide(units.data(), units.size()); }

std::string SystemErrorText(unsigned long code) {
  wchar_t* message = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::string text = length > 0 ? Utf8FromWide(message, length) : std::string();
  if (message != nullptr) LocalFree(message);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  return text.empty() ? "system error " + std::to_string(code) : text;
}

std::string Utf8FromSessionText(const std::string& text) {
  if (text.empty()) return text;
  ZETUnicodeString session(text.c_str(), text.size());
  const unsigned short* units = session.ConvertToUCChar();
  if (units == nullptr) return text;
  size_t count = 0;
  while (units[count] != 0) ++count;
  std::wstring wide(units, units + count);
  return Utf8FromWide(wide);
}

std::string SessionTextFromWide(const std::wstring& units) {
  std::vector<unsigned short> copy(units.begin(), units.end());
  ZETUnicodeString session;
  if (copy.empty() || session.BuildFromUCChar(copy.data(), static_cast<int>(copy.size())) == 0) return std::string();
  const char* text = session.ConvertToChar();
  return text != nullptr ? text : std::string();
}

}  // namespace v4conv
