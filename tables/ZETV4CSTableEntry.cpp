// Entries on POSIX systems, named as the foundation library opens a
// candidate: "\" is "/"; a link is the entry itself, not its target.
#include "tables/ZETV4CSTableEntry.h"

#include <sys/stat.h>

#include <cstring>
#include <new>

char* EntryName(const char* candidate) {
  const size_t length = std::strlen(candidate);
  char* name = new (std::nothrow) char[length + 1];
  if (name == nullptr) return nullptr;
  for (size_t i = 0; i <= length; ++i) name[i] = candidate[i] == '\\' ? '/' : candidate[i];
  return name;
}

bool EntryExists(const char* candidate) {
  char* name = EntryName(candidate);
  if (name == nullptr) return false;
  struct stat status;
  const bool exists = lstat(name, &status) == 0;
  delete[] name;
  return exists;
}
