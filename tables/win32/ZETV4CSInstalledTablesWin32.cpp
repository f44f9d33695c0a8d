// Where the installed table folder lies on Windows: the folder of the DLL
// that holds this code (bin/ of the installation prefix), then the installed
// data directory relative to it, in UTF-16 as the system names it and handed
// on as session text, the form the library's paths take.
#include "tables/ZETV4CSInstalledTables.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <new>
#include <vector>

#include "ZETFoundation.h"

#ifndef ZETV4_REFFILES_FROM_LIBDIR
#define ZETV4_REFFILES_FROM_LIBDIR "../share/ZETV4DataAdmin/reffiles"
#endif

char* InstalledTableFolder() {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(&InstalledTableFolder), &module)) {
    return nullptr;
  }
  // Long paths may exceed MAX_PATH: the buffer grows until the name fits.
  std::vector<wchar_t> library(MAX_PATH);
  for (;;) {
    const DWORD written = GetModuleFileNameW(module, library.data(), static_cast<DWORD>(library.size()));
    if (written == 0) return nullptr;
    if (written < library.size()) {
      library.resize(written);
      break;
    }
    if (library.size() >= 32768) return nullptr;
    library.resize(library.size() * 2);
  }
  size_t directory = library.size();
  while (directory > 0 && library[directory - 1] != L'\\' && library[directory - 1] != L'/') --directory;
  if (directory == 0) return nullptr;
  std::vector<unsigned short> units(library.begin(), library.begin() + static_cast<std::ptrdiff_t>(directory));
  for (const char* c = ZETV4_REFFILES_FROM_LIBDIR; *c != '\0'; ++c)
    units.push_back(*c == '/' ? u'\\' : static_cast<unsigned char>(*c));
  ZETUnicodeString path;
  if (path.BuildFromUCChar(units.data(), static_cast<int>(units.size())) == 0) return nullptr;
  const char* text = path.ConvertToChar();
  const size_t length = std::strlen(text);
  char* folder = new (std::nothrow) char[length + 1];
  if (folder == nullptr) return nullptr;
  std::memcpy(folder, text, length + 1);
  return folder;
}
