// Writing -o OUT without losing what was there: the whole output is ready
// before an existing file changes, and what OUT is (a file, a link, a FIFO,
// a device) stays what it is.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "OutputPath.h"
#include "SignalCleanup.h"
#include "Streams.h"

namespace v4conv {

namespace {

constexpr size_t kCopyBytes = 1 << 20;

mode_t CreationMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int descriptor, const unsigned char* bytes, size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t written = pwrite(descriptor, bytes, size, offset);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<size_t>(written);
    offset += written;
  }
  return true;
}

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
  if (resolved.kind == OutputPath::Kind::kDescriptor) {
    // Written into as the shell writes into it, keeping its offset and its
    // append mode: "-o /dev/stdout >> log" adds to the log.
    const int flags = fcntl(resolved.descriptor, F_GETFL);
    struct stat info;
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
      error = "cannot write " + path + ": it is open for reading only";
      return false;
    }
    if (fstat(resolved.descriptor, &info) == 0 && S_ISDIR(info.st_mode)) {
      error = "cannot write " + path + ": it is a directory";
      return false;
    }
    return OpenStream(fcntl(resolved.descriptor, F_DUPFD_CLOEXEC, 0), error);
  }
  if (resolved.kind == OutputPath::Kind::kMissing) {
    target_ = Target::kNewFile;
    return OpenStaged(error);
  }
  const struct stat& info = resolved.info;
  if (S_ISDIR(info.st_mode)) {
    error = "cannot write " + path + ": it is a directory";
    return false;
  }
  // O_NOFOLLOW: a link put in its place since it was looked at is not followed.
  if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
    // A FIFO blocks here until its reader opens it, as it does for a shell.
    return OpenStream(open(resolvedPath_.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC), error);
  }
  if (!S_ISREG(info.st_mode)) {
    error = "cannot write " + path + ": it is neither a regular file nor a FIFO nor a device";
    return false;
  }
  // Replacing a file the user may not write would bypass its permissions.
  if (info.st_nlink > 1) {
    target_ = Target::kLinkedFile;
    linkedFile_ = open(resolvedPath_.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (linkedFile_ < 0) {
      error = "cannot write " + path + ": " + std::strerror(errno);
      return false;
    }
  } else {
    target_ = Target::kReplacedFile;
    if (access(resolvedPath_.c_str(), W_OK) != 0) {
      error = "cannot write " + path + ": " + std::strerror(errno);
      return false;
    }
    existingMode_ = info.st_mode & 07777;
    existingOwner_ = info.st_uid;
    existingGroup_ = info.st_gid;
  }
  return OpenStaged(error);
}

bool Output::OpenStream(int descriptor, std::string& error) {
  if (descriptor < 0 || !(file_ = fdopen(descriptor, "wb"))) {
    error = "cannot write " + path_ + ": " + std::strerror(errno);
    if (descriptor >= 0) close(descriptor);
    return false;
  }
  target_ = Target::kStream;
  return true;
}

bool Output::OpenStaged(std::string& error) {
  const std::string name = BaseNameOf(resolvedPath_);
  if (name.empty()) {
    error = "cannot write " + path_ + ": " + std::strerror(ENOENT);
    return false;
  }
  if (!staged_.Create(DirectoryOf(resolvedPath_), name, StagedFile::Naming::kAnonymousWherePossible, path_, error)) {
    return false;
  }
  // The stream has a descriptor of its own: closing it leaves the staged
  // file open to be put in place.
  const int descriptor = fcntl(staged_.descriptor(), F_DUPFD_CLOEXEC, 0);
  if (descriptor < 0 || !(file_ = fdopen(descriptor, "wb"))) {
    error = "cannot write " + path_ + ": " + std::strerror(errno);
    if (descriptor >= 0) close(descriptor);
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
      // It was made 0600; a new file gets the mode the umask gives.
      fchmod(staged_.descriptor(), CreationMode());
      return FlushStaged(error) && Install(error);
    case Target::kReplacedFile: {
      // Keep the owner where the user may (root, or a group of theirs); a
      // set-user or set-group bit stays only with its owner.
      const int descriptor = staged_.descriptor();
      mode_t mode = existingMode_;
      if (fchown(descriptor, existingOwner_, existingGroup_) != 0) {
        if (fchown(descriptor, static_cast<uid_t>(-1), existingGroup_) != 0) mode &= ~static_cast<mode_t>(S_ISGID);
        mode &= ~static_cast<mode_t>(S_ISUID);
      }
      fchmod(descriptor, mode);
      if (!FlushStaged(error)) return false;
      // The old contents go only once the new ones are on disk.
      if (fsync(descriptor) != 0 && errno != EINVAL) {
        error = WriteError();
        Discard();
        return false;
      }
      return Install(error);
    }
    case Target::kLinkedFile:
      return FlushStaged(error) && CopyIntoLinkedFile(error);
  }
  return false;
}

// The whole output is in the staged file; the linked file is rewritten
// from it. Space is reserved first so that a full disk refuses the copy
// before the file changes. While the file is rewritten the staged file has a
// name and is on disk, so that whatever stops the copy (SIGKILL, a crash, a
// write error) leaves the whole output beside it; a stop signal waits until
// the copy is complete.
bool Output::CopyIntoLinkedFile(std::string& error) {
  const int source = staged_.descriptor();
  struct stat sourceInfo, targetInfo;
  if (fstat(source, &sourceInfo) != 0 || fstat(linkedFile_, &targetInfo) != 0) {
    error = WriteError();
    Discard();
    return false;
  }
  const off_t size = sourceInfo.st_size;
  if (size > targetInfo.st_size) {
    const int reserved = posix_fallocate(linkedFile_, 0, size);
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) {
      // Nothing was overwritten; a partial reservation may have grown the file.
      const bool sizeRestored = ftruncate(linkedFile_, targetInfo.st_size) == 0;
      errno = reserved;
      error = WriteError() + (sizeRestored ? "" : "; its length could not be restored");
      Discard();
      return false;
    }
  }
  if (fsync(source) != 0 && errno != EINVAL) {
    error = WriteError();
    Discard();
    return false;
  }
  bool rewritten = true;
  int heldSignal;
  {
    SignalsHeld held;
    if (!staged_.GiveName(error)) {
      Discard();
      return false;
    }
    std::vector<unsigned char> buffer(kCopyBytes);
    for (off_t offset = 0; rewritten && offset < size;) {
      const ssize_t got = pread(source, buffer.data(), buffer.size(), offset);
      rewritten = got > 0 && WriteAll(linkedFile_, buffer.data(), static_cast<size_t>(got), offset);
      offset += got;
    }
    // The whole output stays beside the file until the file is on disk.
    rewritten = rewritten && ftruncate(linkedFile_, size) == 0 && (fdatasync(linkedFile_) == 0 || errno == EINVAL);
    if (rewritten) {
      staged_.Remove();
    } else {
      error =
          WriteError() + "; " + path_ + " is partly rewritten, the whole output is kept in " + staged_.TemporaryPath();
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
  const bool closed = linkedFile_ < 0 || close(linkedFile_) == 0;
  linkedFile_ = -1;
  return closed;
}

}  // namespace v4conv
