// Regular files on Windows: a library path is the file's UTF-16 name as it
// stands (both separators are the system's), opened for its bytes as they
// are ("rb": no line-end translation, as on Linux). Only regular files are
// read: a device such as NUL or CON would feed a reader forever.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <stdio.h>
#include <sys/stat.h>

#include <string>

#include "../ZETFoundationInternal.h"

namespace {

bool IsRegular(FILE* file, unsigned long long* size) {
  struct _stat64 status;
  if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return false;
  if (size != nullptr) *size = static_cast<unsigned long long>(status.st_size);
  return true;
}

FILE* OpenRegular(const std::wstring& name, unsigned long long* size) {
  FILE* file = _wfopen(name.c_str(), L"rb");
  if (file == nullptr) return nullptr;
  if (!IsRegular(file, size)) {
    fclose(file);
    return nullptr;
  }
  return file;
}

}  // namespace

namespace zethost {
namespace detail {

long OpenRegularFile(const unsigned short* units, size_t count, FILE*& file) {
  file = nullptr;
  if (count == 0) return -1;
  for (size_t i = 0; i < count; ++i) {
    if (units[i] == 0) return -1;  // a NUL would silently cut the name
    // A lone surrogate is no character: no file has the name asked for.
    if (units[i] >= 0xD800 && units[i] <= 0xDBFF) {
      if (i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
        ++i;
        continue;
      }
      return -1;
    }
    if (units[i] >= 0xDC00 && units[i] <= 0xDFFF) return -1;
  }
  file = OpenRegular(std::wstring(units, units + count), nullptr);
  return file != nullptr ? 0 : -3;
}

// The path comes from the environment, in the ANSI code page of the C
// run-time library's getenv.
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& content) {
  content.clear();
  if (path.empty()) return false;
  const int units = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  if (units <= 0) return false;
  std::wstring name(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), &name[0], units);
  unsigned long long size = 0;
  FILE* file = OpenRegular(name, &size);
  if (file == nullptr) return false;
  bool whole = size <= maxBytes;
  char chunk[4096];
  while (whole) {
    const size_t got = fread(chunk, 1, sizeof chunk, file);
    content.append(chunk, got);
    whole = content.size() <= maxBytes;  // the file may grow while it is read
    if (got < sizeof chunk) {
      whole = whole && !ferror(file);
      break;
    }
  }
  fclose(file);
  return whole;
}

}  // namespace detail
}  // namespace zethost
