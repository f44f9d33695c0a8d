// Regular files on POSIX systems: a library path is opened as UTF-8 with
// every backslash turned into "/"; files are opened without blocking, so that
// a FIFO does not wait for a writer, and only regular files are read.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "ZETFoundationInternal.h"
#include "ZETUtf8.h"

namespace {

// The file-system name of a library path; false when it cannot name a file.
bool FileSystemName(const unsigned short* units, size_t count, std::string& name) {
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

namespace zethost {
namespace detail {

long OpenRegularFile(const unsigned short* units, size_t count, FILE*& file) {
  file = nullptr;
  std::string name;
  if (!FileSystemName(units, count, name)) return -1;
  // Regular files only: a device such as /dev/zero would feed a reader
  // forever, and opening a pipe would block. Opened without blocking, checked,
  // then read normally.
  const int descriptor = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return -3;
  struct stat status;
  const int flags = fcntl(descriptor, F_GETFL);
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && flags != -1 &&
      fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0) {
    file = fdopen(descriptor, "r");
  }
  if (file == nullptr) {
    close(descriptor);
    return -3;
  }
  return 0;
}

bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& content) {
  // Opened without blocking, so that a FIFO does not wait for a writer.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct stat status;
  bool whole = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
               static_cast<unsigned long long>(status.st_size) <= maxBytes;
  content.clear();
  char chunk[4096];
  while (whole) {
    const ssize_t got = read(descriptor, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      whole = got == 0;
      break;
    }
    content.append(chunk, static_cast<size_t>(got));
    whole = content.size() <= maxBytes;  // the file may grow while it is read
  }
  close(descriptor);
  return whole;
}

}  // namespace detail
}  // namespace zethost
