// Writing -o OUT without losing what was there: the whole output is ready
// before an existing file changes, and what OUT is (a file, a link, a FIFO,
// a device) stays what it is.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "SignalCleanup.h"
#include "Streams.h"

namespace v4conv {

namespace {

constexpr int kMaxSymlinks = 40;  // as the kernel's own limit
constexpr size_t kCopyBytes = 1 << 20;

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symlinks from path to what they finally name, which may not
// exist yet (a dangling link names the file to create).
bool ResolveSymlinks(const std::string& path, std::string& resolved, struct stat& info, bool& exists,
                     std::string& error) {
  resolved = path;
  for (int depth = 0; depth <= kMaxSymlinks; ++depth) {
    if (lstat(resolved.c_str(), &info) != 0) {
      if (errno == ENOENT) {
        exists = false;
        return true;
      }
      error = "cannot write " + path + ": " + std::strerror(errno);
      return false;
    }
    if (!S_ISLNK(info.st_mode)) {
      exists = true;
      return true;
    }
    std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t length = readlink(resolved.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<size_t>(length) >= target.size()) {
      error = "cannot write " + path + ": cannot read the symbolic link " + resolved;
      return false;
    }
    const std::string next(target.data(), static_cast<size_t>(length));
    resolved = next[0] == '/' ? next : DirectoryOf(resolved) + "/" + next;
  }
  error = "cannot write " + path + ": " + std::strerror(ELOOP);
  return false;
}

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
  struct stat info;
  bool exists = false;
  if (!ResolveSymlinks(path, resolvedPath_, info, exists, error)) return false;
  if (!exists) {
    target_ = Target::kNewFile;
    return OpenTemporaryBeside(resolvedPath_, error);
  }
  if (S_ISDIR(info.st_mode)) {
    error = "cannot write " + path + ": it is a directory";
    return false;
  }
  if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
    // A FIFO blocks here until its reader opens it, as it does for a shell.
    const int descriptor = open(resolvedPath_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0 || !(file_ = fdopen(descriptor, "wb"))) {
      error = "cannot write " + path + ": " + std::strerror(errno);
      if (descriptor >= 0) close(descriptor);
      return false;
    }
    target_ = Target::kStream;
    return true;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "cannot write " + path + ": it is neither a regular file nor a FIFO nor a device";
    return false;
  }
  // Replacing a file the user may not write would bypass its permissions.
  if (info.st_nlink > 1) {
    target_ = Target::kLinkedFile;
    linkedFile_ = open(resolvedPath_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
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
  return OpenTemporaryBeside(resolvedPath_, error);
}

bool Output::OpenTemporaryBeside(const std::string& path, std::string& error) {
  std::string temporary = path + ".XXXXXX";
  int descriptor;
  {
    SignalsHeld held;
    descriptor = mkostemp(&temporary[0], O_CLOEXEC);
    if (descriptor >= 0) {
      if (RemoveOnSignal(temporary)) {
        temporaryPath_ = temporary;
      } else {
        unlink(temporary.c_str());
        close(descriptor);
        errno = ENAMETOOLONG;
        descriptor = -1;
      }
    }
  }
  if (descriptor < 0) {
    error = "cannot create a temporary file beside " + path_ + ": " + std::strerror(errno);
    return false;
  }
  file_ = fdopen(descriptor, "wb");
  if (!file_) {
    error = "cannot write " + temporaryPath_ + ": " + std::strerror(errno);
    close(descriptor);
    Discard();
    return false;
  }
  return true;
}

Output::~Output() { Discard(); }

std::string Output::WriteError() const {
  return "cannot write " + (path_.empty() ? std::string("standard output") : path_) + ": " + std::strerror(errno);
}

bool Output::Write(const void* bytes, size_t size, std::string& error) {
  if (size == 0) return true;
  if (!behind_) behind_.reset(new WriteBehind(file_));
  if (!behind_->Write(bytes, size)) {
    error = WriteError();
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
      // mkstemp made it 0600; a new file gets the mode the umask gives.
      fchmod(fileno(file_), CreationMode());
      return RenameIntoPlace(error);
    case Target::kReplacedFile: {
      // Keep the owner where the user may (root, or a group of theirs); a
      // set-user or set-group bit stays only with its owner.
      const int descriptor = fileno(file_);
      mode_t mode = existingMode_;
      if (fchown(descriptor, existingOwner_, existingGroup_) != 0) {
        if (fchown(descriptor, static_cast<uid_t>(-1), existingGroup_) != 0) mode &= ~static_cast<mode_t>(S_ISGID);
        mode &= ~static_cast<mode_t>(S_ISUID);
      }
      fchmod(descriptor, mode);
      // The old contents go only once the new ones are on disk.
      if (fsync(descriptor) != 0 && errno != EINVAL) {
        error = WriteError();
        Discard();
        return false;
      }
      return RenameIntoPlace(error);
    }
    case Target::kLinkedFile:
      return CopyIntoLinkedFile(error);
  }
  return false;
}

bool Output::RenameIntoPlace(std::string& error) {
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed) {
    error = WriteError();
    Discard();
    return false;
  }
  SignalsHeld held;
  if (std::rename(temporaryPath_.c_str(), resolvedPath_.c_str()) != 0) {
    error = WriteError();
    Discard();
    return false;
  }
  ForgetOnSignal();
  temporaryPath_.clear();
  return true;
}

// The whole output is in the temporary file; the linked file is rewritten
// from it. Space is reserved first so that a full disk refuses the copy
// before the file changes; a signal waits until the copy is complete.
bool Output::CopyIntoLinkedFile(std::string& error) {
  const int source = fileno(file_);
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
  SignalsHeld held;
  std::vector<unsigned char> buffer(kCopyBytes);
  for (off_t offset = 0; offset < size;) {
    const ssize_t got = pread(source, buffer.data(), buffer.size(), offset);
    if (got <= 0 || !WriteAll(linkedFile_, buffer.data(), static_cast<size_t>(got), offset)) {
      // The file is partly rewritten: keep the complete output for the user.
      error = WriteError() + "; " + path_ + " is partly rewritten, the whole output is kept in " + temporaryPath_;
      ForgetOnSignal();
      temporaryPath_.clear();
      Discard();
      return false;
    }
    offset += got;
  }
  if (ftruncate(linkedFile_, size) != 0 || close(linkedFile_) != 0) {
    linkedFile_ = -1;
    error = WriteError();
    Discard();
    return false;
  }
  linkedFile_ = -1;
  Discard();  // removes the temporary file
  return true;
}

void Output::Discard() {
  // Standard output and a stream keep what was written before the failure,
  // as they would without the writing thread; a temporary file goes.
  if (behind_) {
    if (target_ == Target::kStandardOutput || target_ == Target::kStream) {
      behind_->Finish();
    } else {
      behind_->Stop();
    }
  }
  if (file_ && file_ != stdout) std::fclose(file_);
  file_ = nullptr;
  if (linkedFile_ >= 0) close(linkedFile_);
  linkedFile_ = -1;
  if (!temporaryPath_.empty()) {
    SignalsHeld held;
    unlink(temporaryPath_.c_str());
    ForgetOnSignal();
    temporaryPath_.clear();
  }
}

}  // namespace v4conv
