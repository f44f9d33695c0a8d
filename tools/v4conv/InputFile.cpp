// Opening the inputs and asking what they are, on POSIX systems.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Streams.h"

namespace v4conv {

// ownsFile_ is set only for a file opened here, which keeps stdin apart from it.
bool Input::Open(const std::string& path, std::string& error) {
  if (path.empty() || path == "-") {
    file_ = stdin;
    name_ = "standard input";
  } else {
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
      error = "cannot open " + path + ": " + std::strerror(errno);
      return false;
    }
    ownsFile_ = true;
    name_ = path;
  }
  struct stat info;
  // A pipe or terminal has no size to know; knownSize_ then stays as it was and Open still
  // succeeds.
  if (fstat(fileno(file_), &info) == 0 && S_ISREG(info.st_mode)) knownSize_ = info.st_size;
  return true;
}

bool RegularInputSize(const std::string& path, long long& size, long long& alreadyRead) {
  struct stat info;
  const bool standardInput = path == "-";
  const int status = standardInput ? fstat(STDIN_FILENO, &info) : stat(path.c_str(), &info);
  if (status != 0 || !S_ISREG(info.st_mode)) return false;
  size = info.st_size;
  alreadyRead = 0;
  if (standardInput) {
    // Moving by 0 only asks for the position: with 30 of 100 bytes consumed, size is 100 and
    // alreadyRead 30. A failed lseek gives -1 and leaves 0.
    const off_t position = lseek(STDIN_FILENO, 0, SEEK_CUR);
    if (position > 0) alreadyRead = position;
  }
  return true;
}

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace v4conv
