// Writing -o OUT on Windows without losing what was there: the whole output
// is ready before an existing file changes, and what OUT is stays what it
// is. As on POSIX: a new file or a file of one link is replaced whole, a
// file of several hard links (NTFS has them) is rewritten in place from the
// complete output, and a device (NUL, CON, a COM port, a named pipe) is
// written straight into. A file keeps its attributes and ACL (ReplaceFileW);
// a read-only file is refused, as one the user may not write.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "OutputPath.h"
#include "SignalCleanup.h"
#include "Streams.h"
#include "win32/WideNames.h"

namespace v4conv {

namespace {

constexpr size_t kCopyBytes = 1 << 20;

HANDLE OsHandle(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

// An open file of this run as a C run-time descriptor, or -1.
int OpenForWriting(const std::string& path, DWORD& failure) {
  const HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    failure = GetLastError();
    return -1;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
  if (descriptor < 0) {
    failure = ERROR_TOO_MANY_OPEN_FILES;
    CloseHandle(file);
  }
  return descriptor;
}

bool WriteAll(HANDLE file, const unsigned char* bytes, size_t size) {
  while (size > 0) {
    const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(file, bytes, chunk, &written, nullptr)) return false;
    bytes += written;
    size -= written;
  }
  return true;
}

bool SetLength(HANDLE file, long long length) {
  LARGE_INTEGER position;
  position.QuadPart = length;
  return SetFilePointerEx(file, position, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

std::string LastSystemError() { return SystemErrorText(GetLastError()); }

}  // namespace

bool Output::Open(const std::string& path, std::string& error) {
  if (path.empty() || path == "-") {
    target_ = Target::kStandardOutput;
    file_ = stdout;
    return true;
  }
  path_ = path;
  OutputPath resolved;
  if (!ResolveOutputPath(path, resolved, error)) return false;
  resolvedPath_ = resolved.path;
  if (resolved.kind == OutputPath::Kind::kMissing) {
    target_ = Target::kNewFile;
    return OpenStaged(error);
  }
  const unsigned type = resolved.info.st_mode & _S_IFMT;
  if (type == _S_IFDIR) {
    error = "cannot write " + path + ": it is a directory";
    return false;
  }
  if (type == _S_IFCHR || type == _S_IFIFO) {
    DWORD failure = 0;
    const int descriptor = OpenForWriting(resolvedPath_, failure);
    if (descriptor < 0) {
      error = "cannot write " + path + ": " + SystemErrorText(failure);
      return false;
    }
    return OpenStream(descriptor, error);
  }
  if (type != _S_IFREG) {
    error = "cannot write " + path + ": it is neither a regular file nor a device";
    return false;
  }
  // Opened for writing now: a file the user may not write (read-only, or
  // by its ACL) is refused before anything converts.
  DWORD failure = 0;
  const int writable = OpenForWriting(resolvedPath_, failure);
  if (writable < 0) {
    error = "cannot write " + path + ": " + SystemErrorText(failure);
    return false;
  }
  if (resolved.info.st_nlink > 1) {
    target_ = Target::kLinkedFile;
    linkedFile_ = writable;
  } else {
    target_ = Target::kReplacedFile;
    _close(writable);
  }
  return OpenStaged(error);
}

bool Output::OpenStream(int descriptor, std::string& error) {
  if (descriptor < 0 || !(file_ = _fdopen(descriptor, "wb"))) {
    error = "cannot write " + path_ + ": " + std::strerror(errno);
    if (descriptor >= 0) _close(descriptor);
    return false;
  }
  target_ = Target::kStream;
  return true;
}

bool Output::OpenStaged(std::string& error) {
  const std::string name = BaseNameOf(resolvedPath_);
  if (name.empty()) {
    error = "cannot write " + path_ + ": " + std::strerror(ENOENT);
    Discard();
    return false;
  }
  if (!staged_.Create(DirectoryOf(resolvedPath_), name, StagedFile::Naming::kNamed, path_, error)) {
    Discard();
    return false;
  }
  // The stream has a descriptor of its own: closing it leaves the staged
  // file open to be put in place.
  const int descriptor = _dup(staged_.descriptor());
  if (descriptor < 0 || !(file_ = _fdopen(descriptor, "wb"))) {
    error = "cannot write " + path_ + ": " + std::strerror(errno);
    if (descriptor >= 0) _close(descriptor);
    Discard();
    return false;
  }
  return true;
}

bool Output::Commit(std::string& error) {
  if (behind_ && !behind_->Finish()) {
    error = WriteError();
    Discard();
    return false;
  }
  if (std::fflush(file_) != 0 || std::ferror(file_)) {
    error = WriteError();
    Discard();
    return false;
  }
  switch (target_) {
    case Target::kStandardOutput:
      return true;
    case Target::kStream: {
      const bool closed = std::fclose(file_) == 0;
      file_ = nullptr;
      if (!closed) error = WriteError();
      return closed;
    }
    case Target::kNewFile:
      return FlushStaged(error) && Install(error);
    case Target::kReplacedFile:
      if (!FlushStaged(error)) return false;
      // The old contents go only once the new ones are on disk.
      if (!FlushFileBuffers(OsHandle(staged_.descriptor()))) {
        error = "cannot write " + path_ + ": " + LastSystemError();
        Discard();
        return false;
      }
      return Install(error);
    case Target::kLinkedFile:
      return FlushStaged(error) && CopyIntoLinkedFile(error);
  }
  return false;
}

// The whole output is in the staged file, which keeps its name and is on
// disk while the linked file is rewritten from it, so that whatever stops
// the copy leaves the whole output beside the file. The file is first
// grown to the output's length, so that a full disk refuses the copy
// before the file changes.
bool Output::CopyIntoLinkedFile(std::string& error) {
  const HANDLE source = OsHandle(staged_.descriptor());
  const HANDLE target = OsHandle(linkedFile_);
  LARGE_INTEGER sourceSize, targetSize;
  if (!GetFileSizeEx(source, &sourceSize) || !GetFileSizeEx(target, &targetSize)) {
    error = "cannot write " + path_ + ": " + LastSystemError();
    Discard();
    return false;
  }
  const long long size = sourceSize.QuadPart;
  if (size > targetSize.QuadPart && !SetLength(target, size)) {
    // Nothing was overwritten; the file may have grown partly.
    const std::string reason = LastSystemError();
    const bool sizeRestored = SetLength(target, targetSize.QuadPart);
    error = "cannot write " + path_ + ": " + reason + (sizeRestored ? "" : "; its length could not be restored");
    Discard();
    return false;
  }
  if (!FlushFileBuffers(source)) {
    error = "cannot write " + path_ + ": " + LastSystemError();
    Discard();
    return false;
  }
  bool rewritten = true;
  int heldSignal;
  {
    SignalsHeld held;
    std::vector<unsigned char> buffer(kCopyBytes);
    LARGE_INTEGER start;
    start.QuadPart = 0;
    rewritten =
        SetFilePointerEx(source, start, nullptr, FILE_BEGIN) && SetFilePointerEx(target, start, nullptr, FILE_BEGIN);
    for (long long offset = 0; rewritten && offset < size;) {
      DWORD got = 0;
      rewritten = ReadFile(source, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0 &&
                  WriteAll(target, buffer.data(), got);
      offset += got;
    }
    // The whole output stays beside the file until the file is on disk.
    rewritten = rewritten && SetLength(target, size) && FlushFileBuffers(target);
    if (rewritten) {
      staged_.Remove();
    } else {
      error = "cannot write " + path_ + ": " + LastSystemError() + "; " + path_ +
              " is partly rewritten, the whole output is kept in " + staged_.TemporaryPath();
      staged_.Keep();
    }
    heldSignal = TakeHeldSignal();
  }
  const bool closed = CloseLinkedFile();
  if (rewritten && !closed) {
    error = WriteError();
    rewritten = false;
  }
  Discard();
  if (rewritten) NoteHeldSignal(heldSignal);
  return rewritten;
}

bool Output::CloseLinkedFile() {
  const bool closed = linkedFile_ < 0 || _close(linkedFile_) == 0;
  linkedFile_ = -1;
  return closed;
}

}  // namespace v4conv
