// Where the installed table folder lies: the library asks the dynamic loader
// which file its own code came from and goes from that file's directory (the
// installed library directory) to the installed data directory. No build or
// source directory is ever written into the library.
#include "tables/ZETV4CSInstalledTables.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <cstring>
#include <new>

#ifndef ZETV4_REFFILES_FROM_LIBDIR
#define ZETV4_REFFILES_FROM_LIBDIR "../share/ZETV4DataAdmin/reffiles"
#endif

char* InstalledTableFolder() {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&InstalledTableFolder), &info) == 0 || info.dli_fname == nullptr) {
    return nullptr;
  }
  char library[PATH_MAX];
  if (realpath(info.dli_fname, library) == nullptr) return nullptr;
  char* slash = std::strrchr(library, '/');
  if (slash == nullptr) return nullptr;
  const size_t directoryLength = static_cast<size_t>(slash - library) + 1;  // with its "/"
  const char relative[] = ZETV4_REFFILES_FROM_LIBDIR;
  char* folder = new (std::nothrow) char[directoryLength + sizeof relative];
  if (folder == nullptr) return nullptr;
  std::memcpy(folder, library, directoryLength);
  std::memcpy(folder + directoryLength, relative, sizeof relative);
  return folder;
}
