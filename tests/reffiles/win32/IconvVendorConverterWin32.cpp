// Windows has no glibc iconv: its converters are missing, so the files made
// from it are skipped. Text between UTF-8, UTF-16BE and code page 932 (the
// Japanese session's text) is converted by the system's own converters,
// which are what session text is read with on Windows.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "VendorConverters.h"

namespace reffiles {

std::unique_ptr<VendorConverter> OpenIconvVendorConverter(const char*) { return nullptr; }

std::string IconvVersion() { return "glibc iconv (not on Windows)"; }

namespace {

bool IsUtf16Be(const char* name) { return std::string(name) == "UTF-16BE"; }

// The code pages of the names the tests use.
bool CodePageOf(const char* name, UINT* page) {
  const std::string text = name;
  if (text == "UTF-8") {
    *page = CP_UTF8;
  } else if (text == "CP932") {
    *page = 932;
  } else {
    return false;
  }
  return true;
}

bool ToWide(const char* from, const std::string& input, std::wstring* units) {
  units->clear();
  if (IsUtf16Be(from)) {
    if (input.size() % 2 != 0) return false;
    for (size_t i = 0; i < input.size(); i += 2) {
      units->push_back(
          static_cast<wchar_t>(static_cast<unsigned char>(input[i]) << 8 | static_cast<unsigned char>(input[i + 1])));
    }
    return true;
  }
  UINT page;
  if (!CodePageOf(from, &page)) return false;
  if (input.empty()) return true;
  const int size = static_cast<int>(input.size());
  const int count = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, input.data(), size, nullptr, 0);
  if (count <= 0) return false;
  units->assign(static_cast<size_t>(count), L'\0');
  return MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, input.data(), size, &(*units)[0], count) == count;
}

bool FromWide(const char* to, const std::wstring& units, std::string* output) {
  output->clear();
  if (IsUtf16Be(to)) {
    for (wchar_t unit : units) {
      *output += static_cast<char>(unit >> 8);
      *output += static_cast<char>(unit & 0xFF);
    }
    return true;
  }
  UINT page;
  if (!CodePageOf(to, &page)) return false;
  if (units.empty()) return true;
  const int count = static_cast<int>(units.size());
  // A character the page lacks fails, rather than become "?" or a look-alike.
  const DWORD flags = page == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL defaulted = FALSE;
  BOOL* usedDefault = page == CP_UTF8 ? nullptr : &defaulted;
  const int bytes = WideCharToMultiByte(page, flags, units.data(), count, nullptr, 0, nullptr, usedDefault);
  if (bytes <= 0 || defaulted) return false;
  output->assign(static_cast<size_t>(bytes), '\0');
  return WideCharToMultiByte(page, flags, units.data(), count, &(*output)[0], bytes, nullptr, usedDefault) == bytes &&
         !defaulted;
}

}  // namespace

bool IconvConvert(const char* to, const char* from, const std::string& input, std::string* output) {
  std::wstring units;
  return ToWide(from, input, &units) && FromWide(to, units, output);
}

bool Utf8ToUcs2(const std::string& utf8, std::u16string* units) {
  units->clear();
  if (utf8.empty()) return true;
  const int size = static_cast<int>(utf8.size());
  const int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (count <= 0) return false;
  std::wstring wide(static_cast<size_t>(count), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, &wide[0], count);
  for (wchar_t unit : wide) {
    if (unit >= 0xD800 && unit <= 0xDFFF) return false;
    units->push_back(static_cast<char16_t>(unit));
  }
  return true;
}

}  // namespace reffiles
