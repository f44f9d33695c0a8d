// Entries on Windows: the candidate is session text, named in UTF-16 as the
// foundation library opens it.
#include "tables/ZETV4CSTableEntry.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <new>
#include <string>

#include "ZETFoundation.h"

bool EntryExists(const char* candidate) {
  ZETUnicodeString path(candidate);
  const unsigned short* units = path.ConvertToUCChar();
  const std::wstring name(units, units + path.GetLengthInChar());
  return GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

char* EntryName(const char* candidate) {
  const size_t length = std::strlen(candidate);
  char* name = new (std::nothrow) char[length + 1];
  if (name != nullptr) std::memcpy(name, candidate, length + 1);
  return name;
}
