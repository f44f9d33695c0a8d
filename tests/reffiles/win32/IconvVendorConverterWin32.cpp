// Windows has no glibc iconv: its converters are missing, so the files made
// from it are skipped; UTF-8 becomes UCS-2 by the system's own converter.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "VendorConverters.h"

namespace reffiles {

std::unique_ptr<VendorConverter> OpenIconvVendorConverter(const char*) { return nullptr; }

std::string IconvVersion() { return "glibc iconv (not on Windows)"; }

bool IconvConvert(const char*, const char*, const std::string&, std::string*) { return false; }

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
