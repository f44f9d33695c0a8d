// Text files for the library's readers. Paths come as UCS-2 with Windows
// separators; they are opened as UTF-8 with every backslash turned into "/".
// Handles are small positive numbers (index in the open-file table plus one).
//
// Any thread may open, read and close. The table is guarded by a lock; each
// open file has a lock of its own, held while it is read or closed, so that a
// read racing with a close of the same handle reads nothing instead of
// touching a closed stream.
#include <stdio.h>
#include <string.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ZETFoundation.h"
#include "ZETFoundationInternal.h"
#include "ZETHostControl.h"
#include "ZETUtf8.h"

namespace {

enum : long { kOpened = 0, kBadArgument = -1, kUnsupportedMode = -2, kNotOpened = -3 };

struct OpenFile {
  std::mutex lock;
  FILE* file;  // guarded by lock; null once closed
};

struct OpenFileState {
  std::mutex lock;
  std::vector<std::shared_ptr<OpenFile>> files;  // guarded by lock; slot i holds handle i + 1, null when free
  int openCount = 0;                             // guarded by lock
};

OpenFileState& State() {
  static OpenFileState* state = new OpenFileState;
  return *state;
}

std::shared_ptr<OpenFile> FileOf(unsigned int handle) {
  OpenFileState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  if (handle == 0 || handle > state.files.size()) return nullptr;
  return state.files[handle - 1];
}

unsigned int Register(FILE* file) {
  auto entry = std::make_shared<OpenFile>();
  entry->file = file;
  OpenFileState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  size_t slot = 0;
  while (slot < state.files.size() && state.files[slot] != nullptr) ++slot;
  if (slot == state.files.size()) state.files.push_back(nullptr);
  state.files[slot] = std::move(entry);
  ++state.openCount;
  return static_cast<unsigned int>(slot + 1);
}

// Takes the handle's file out of the table; null when the handle is not open.
std::shared_ptr<OpenFile> Unregister(unsigned int handle) {
  OpenFileState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  if (handle == 0 || handle > state.files.size() || state.files[handle - 1] == nullptr) return nullptr;
  std::shared_ptr<OpenFile> entry = std::move(state.files[handle - 1]);
  state.files[handle - 1] = nullptr;
  --state.openCount;
  return entry;
}

// The file-system name of a library path; false when it cannot name a file.
bool FileSystemName(const ZETUnicodeString& path, std::string& name) {
  const unsigned short* units = path.ConvertToUCChar();
  size_t count = static_cast<size_t>(path.GetLengthInChar());
  if (count == 0) return false;
  for (size_t i = 0; i < count; ++i)
    if (units[i] == 0) return false;  // a NUL would silently cut the name
  // A surrogate unit is no character: no UTF-8 name is the one asked for.
  name.resize(zethost::utf8::MaxUtf8Bytes(count));
  const zethost::utf8::Result result = zethost::utf8::FromUcs2(
      units, count, reinterpret_cast<unsigned char*>(&name[0]), zethost::utf8::Mode::kStrict);
  if (result.status != zethost::utf8::Status::kOk) return false;
  name.resize(result.written);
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
  std::shared_ptr<OpenFile> entry = FileOf(handle);
  if (entry == nullptr) return nullptr;
  std::lock_guard<std::mutex> guard(entry->lock);
  FILE* file = entry->file;
  if (file == nullptr) return nullptr;  // closed meanwhile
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
  std::shared_ptr<OpenFile> entry = Unregister(handle);
  if (entry == nullptr) return EOF;
  std::lock_guard<std::mutex> guard(entry->lock);
  FILE* file = entry->file;
  entry->file = nullptr;
  return fclose(file);
}

namespace zethost {
namespace detail {

// The table's lock first: a reader or a closer takes a file's lock only
// after it let go of the table's, so none waits for the table while it
// holds a file. The table cannot change while its lock is held, so the
// files released are the ones taken.
void HoldOpenFilesForFork() {
  OpenFileState& state = State();
  state.lock.lock();
  for (const std::shared_ptr<OpenFile>& entry : state.files)
    if (entry != nullptr) entry->lock.lock();
}

void ReleaseOpenFilesAfterFork() {
  OpenFileState& state = State();
  for (const std::shared_ptr<OpenFile>& entry : state.files)
    if (entry != nullptr) entry->lock.unlock();
  state.lock.unlock();
}

}  // namespace detail

int OpenFileCount() {
  OpenFileState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.openCount;
}

}  // namespace zethost
