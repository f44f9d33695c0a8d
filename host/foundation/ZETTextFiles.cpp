// Text files for the library's readers. Paths come as UCS-2 with Windows
// separators; how a path names a file is the system's (ZETRegularFile*.cpp).
// Handles are small positive numbers (index in the open-file table plus one).
//
// Any thread may open, read and close. The table is guarded by a lock; each
// open file has a lock of its own, held while it is read or closed, so that a
// read racing with a close of the same handle reads nothing instead of
// touching a closed stream.
#include <stdio.h>
#include <string.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ZETFoundation.h"
#include "ZETFoundationInternal.h"
#include "ZETHostControl.h"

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

}  // namespace

long ZETFOpen(ZETUnicodeString* path, const char* mode, unsigned int* handle) {
  if (handle != nullptr) *handle = 0;
  if (path == nullptr || mode == nullptr || handle == nullptr) return kBadArgument;
  if (strcmp(mode, "r") != 0) return kUnsupportedMode;
  FILE* file = nullptr;
  const long opened = zethost::detail::OpenRegularFile(path->ConvertToUCChar(),
                                                       static_cast<size_t>(path->GetLengthInChar()), file);
  if (opened != kOpened) return opened;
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
