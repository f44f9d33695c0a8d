// Opening the inputs and asking what they are, on Windows: names in UTF-16,
// sizes of 64 bits.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <io.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "Streams.h"
#include "win32/WideNames.h"

namespace v4conv {

namespace {

bool IsRegular(const struct _stat64& info) { return (info.st_mode & _S_IFMT) == _S_IFREG; }

}  // namespace

bool Input::Open(const std::string& path, std::string& error) {
  if (path.empty() || path == "-") {
    file_ = stdin;
    name_ = "standard input";
  } else {
    file_ = _wfopen(WideFromUtf8(path).c_str(), L"rb");
    if (!file_) {
      error = "cannot open " + path + ": " + std::strerror(errno);
      return false;
    }
    ownsFile_ = true;
    name_ = path;
  }
  struct _stat64 info;
  if (_fstat64(_fileno(file_), &info) == 0 && IsRegular(info)) knownSize_ = info.st_size;
  return true;
}

bool RegularInputSize(const std::string& path, long long& size, long long& alreadyRead) {
  struct _stat64 info;
  const bool standardInput = path == "-";
  const int status = standardInput ? _fstat64(_fileno(stdin), &info) : _wstat64(WideFromUtf8(path).c_str(), &info);
  if (status != 0 || !IsRegular(info)) return false;
  size = info.st_size;
  alreadyRead = 0;
  if (standardInput) {
    const long long position = _lseeki64(_fileno(stdin), 0, SEEK_CUR);
    if (position > 0) alreadyRead = position;
  }
  return true;
}

// A console, not merely a character device: NUL is one too.
bool StandardErrorIsTerminal() {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace v4conv
