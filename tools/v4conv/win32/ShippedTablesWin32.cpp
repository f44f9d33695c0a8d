// Where v4conv's shipped table folders are on Windows: installed beside the
// program (bin\..\share\..., found from the program's own file name, as the
// library finds its own from the DLL's), else in the configured
// installation, else in the source tree. The reference path v4conv uses when
// ZETReffilesPath is unset or empty is the shipped reffiles folder. Paths
// are session text, as the library reads the variable and opens files.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Commands.h"
#include "win32/WideNames.h"

namespace v4conv {

namespace {

std::wstring ProgramDirectory() {
  // Long paths may exceed MAX_PATH: the buffer grows until the name fits.
  std::vector<wchar_t> program(MAX_PATH);
  for (;;) {
    const DWORD written = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    if (written == 0) return std::wstring();
    if (written < program.size()) {
      program.resize(written);
      break;
    }
    if (program.size() >= 32768) return std::wstring();
    program.resize(program.size() * 2);
  }
  size_t end = program.size();
  while (end > 0 && program[end - 1] != L'\\' && program[end - 1] != L'/') --end;
  return end == 0 ? std::wstring()
                  : std::wstring(program.begin(), program.begin() + static_cast<std::ptrdiff_t>(end - 1));
}

bool HasTables(const std::wstring& folder) {
  const DWORD attributes = GetFileAttributesW((folder + L"\\NLS").c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::string ShippedFolder(const char* name) {
  const std::wstring directory = ProgramDirectory();
  const std::wstring wideName = WideFromUtf8(name);
  const std::wstring installed = directory + L"\\..\\share\\ZETV4DataAdmin\\" + wideName;
  const std::wstring configured = WideFromUtf8(V4CONV_INSTALLED_DATA) + L"\\" + wideName;
  std::wstring shipped;
  if (!directory.empty() && HasTables(installed)) {
    shipped = installed;
  } else if (HasTables(configured)) {
    shipped = configured;
  } else {
    shipped = WideFromUtf8(V4CONV_SOURCE_DIRECTORY) + L"\\" + wideName;
  }
  return SessionTextFromWide(shipped);
}

void UseShippedTableFilesByDefault() {
  const char* configured = std::getenv("ZETReffilesPath");
  if (configured && *configured) return;
  const std::string value = ShippedFolder("reffiles");
  if (!value.empty()) _putenv_s("ZETReffilesPath", value.c_str());
}

}  // namespace v4conv
