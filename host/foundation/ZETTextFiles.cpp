// Text files for the library's readers. Paths come as UCS-2 with Windows
// separators; they are opened as UTF-8 with every backslash turned into "/".
// Handles are small positive numbers (index in the open-file table plus one).
#include <stdio.h>
#include <string.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ZETFoundation.h"
#include "ZETFoundationInternal.h"
#include "ZETHostControl.h"

namespace {

enum : long { kOpened = 0, kBadArgument = -1, kUnsupportedMode = -2, kNotOpened = -3 };

struct OpenFileState {
  std::vector<FILE*> files;  // slot i holds handle i + 1; null when free
  int openCount = 0;
};

OpenFileState& State() {
  static OpenFileState* state = new OpenFileState;
  return *state;
}

FILE* FileOf(unsigned int handle) {
  OpenFileState& state = State();
  if (handle == 0 || handle > state.files.size()) return nullptr;
  return state.files[handle - 1];
}

unsigned int Register(FILE* file) {
  OpenFileState& state = State();
  size_t slot = 0;
  while (slot < state.files.size() && state.files[slot] != nullptr) ++slot;
  if (slot == state.files.size()) state.files.push_back(nullptr);
  state.files[slot] = file;
  ++state.openCount;
  return static_cast<unsigned int>(slot + 1);
}

// The file-system name of a library path; false when it cannot name a file.
bool FileSystemName(const ZETUnicodeString& path, std::string& name) {
  const unsigned short* units = path.ConvertToUCChar();
  size_t count = static_cast<size_t>(path.GetLengthInChar());
  if (count == 0) return false;
  for (size_t i = 0; i < count; ++i)
    if (units[i] == 0) return false;  // a NUL would silently cut the name
  zethost::detail::AppendUtf8(units, count, name);
  for (char& c : name)
    if (c == '\\') c = '/';
  return true;
}

}  // namespace

long ZETFOpen(ZETUnicodeString* path, const char* mode, unsigned int* handle) {
  if (handle != nullptr) *handle = 0;
  if (path == nullptr || mode == nullptr || handle == nullptr) return kBadArgument;
  if (strcmp(mode, "r") != 0) return kUnsupportedMode;
  std::string name;
  if (!FileSystemName(*path, name)) return kBadArgument;
  // Regular files only: a device such as /dev/zero would feed a reader
  // forever, and opening a pipe would block. Opened without blocking, checked,
  // then read normally.
  const int descriptor = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return kNotOpened;
  struct stat status;
  const int flags = fcntl(descriptor, F_GETFL);
  FILE* file = nullptr;
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && flags != -1 &&
      fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0) {
    file = fdopen(descriptor, "r");
  }
  if (file == nullptr) {
    close(descriptor);
    return kNotOpened;
  }
  *handle = Register(file);
  return kOpened;
}

char* ZETFGets(char* buffer, int size, unsigned int handle) {
  if (buffer == nullptr || size <= 0) return nullptr;
  buffer[0] = '\0';
  FILE* file = FileOf(handle);
  if (file == nullptr) return nullptr;
  if (size == 1) {
    // Room for the terminator only: an empty piece, unless the file is done.
    int next = getc(file);
    if (next == EOF) return nullptr;
    ungetc(next, file);
    return buffer;
  }
  if (fgets(buffer, size, file) == nullptr) {
    buffer[0] = '\0';
    return nullptr;
  }
  return buffer;
}

int ZETFClose(unsigned int handle) {
  FILE* file = FileOf(handle);
  if (file == nullptr) return EOF;
  OpenFileState& state = State();
  state.files[handle - 1] = nullptr;
  --state.openCount;
  return fclose(file);
}

namespace zethost {

int OpenFileCount() { return State().openCount; }

}  // namespace zethost
