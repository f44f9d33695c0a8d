// Following the links of -o OUT one at a time, each opened as the link
// itself (O_PATH | O_NOFOLLOW) so that its owner, its file system and its
// target are read from the same link even if the name changes meanwhile.
#include "OutputPath.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace v4conv {

namespace {

constexpr int kMaxSymlinks = 40;  // as the kernel's own limit

class PathDescriptor {
 public:
  explicit PathDescriptor(const std::string& path) : fd_(open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)) {}
  ~PathDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  PathDescriptor(const PathDescriptor&) = delete;
  PathDescriptor& operator=(const PathDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  const int fd_;
};

bool OnProcFileSystem(int descriptor) {
  struct statfs info;
  return fstatfs(descriptor, &info) == 0 && info.f_type == PROC_SUPER_MAGIC;
}

bool OnProcFileSystem(const std::string& path) {
  struct statfs info;
  return statfs(path.c_str(), &info) == 0 && info.f_type == PROC_SUPER_MAGIC;
}

// The number N of ".../fd/N", -1 for any other name.
int DescriptorNumberOf(const std::string& link) {
  const std::string name = BaseNameOf(link);
  if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos) return -1;
  if (BaseNameOf(DirectoryOf(link)) != "fd") return -1;
  return std::atoi(name.c_str());
}

// A link of /proc stands for an open file; its text ("pipe:[123]", or the
// path the file had when it was opened) is no path to write to. It is one of
// ours when the descriptor of its number is open and is that very file;
// comparing device and inode also covers /proc/PID/fd/N with our own PID.
bool OwnDescriptorNamed(const std::string& link, int& descriptor) {
  const int number = DescriptorNumberOf(link);
  struct stat named, open;
  if (number < 0 || fcntl(number, F_GETFD) < 0) return false;
  if (stat(link.c_str(), &named) != 0 || fstat(number, &open) != 0) return false;
  if (named.st_dev != open.st_dev || named.st_ino != open.st_ino) return false;
  descriptor = number;
  return true;
}

// The rule of fs.protected_symlinks: in a sticky, world-writable directory
// a link is followed only when it is the caller's or the directory's owner's.
bool MayFollow(const std::string& link, const struct stat& linkInfo, const std::string& path, std::string& error) {
  const std::string directory = DirectoryOf(link);
  struct stat directoryInfo;
  if (stat(directory.c_str(), &directoryInfo) != 0) {
    error = "cannot write " + path + ": " + directory + ": " + std::strerror(errno);
    return false;
  }
  const mode_t stickyAndOpen = S_ISVTX | S_IWOTH;
  if ((directoryInfo.st_mode & stickyAndOpen) != stickyAndOpen || linkInfo.st_uid == geteuid() ||
      linkInfo.st_uid == directoryInfo.st_uid) {
    return true;
  }
  error = "cannot write " + path + ": the symbolic link " + link + " is in " + directory +
          ", a sticky directory anyone may write, and belongs neither to you nor to the directory's owner; "
          "it is not followed";
  return false;
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ResolveOutputPath(const std::string& path, OutputPath& resolved, std::string& error) {
  std::string current = path;
  for (int depth = 0; depth <= kMaxSymlinks; ++depth) {
    const PathDescriptor link(current);
    if (link.get() < 0) {
      if (errno != ENOENT) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
      }
      // /dev/fd/N of a descriptor that is not open: nothing may be created there.
      if (OnProcFileSystem(DirectoryOf(current))) {
        error = "cannot write " + path + ": " + std::strerror(EBADF);
        return false;
      }
      resolved.kind = OutputPath::Kind::kMissing;
      resolved.path = current;
      return true;
    }
    struct stat info;
    if (fstat(link.get(), &info) != 0) {
      error = "cannot write " + path + ": " + std::strerror(errno);
      return false;
    }
    if (!S_ISLNK(info.st_mode)) {
      resolved.kind = OutputPath::Kind::kExisting;
      resolved.path = current;
      resolved.info = info;
      return true;
    }
    if (OnProcFileSystem(link.get())) {
      if (!OwnDescriptorNamed(current, resolved.descriptor)) {
        error = "cannot write " + path + ": " + current + " names no descriptor this run has open";
        return false;
      }
      resolved.kind = OutputPath::Kind::kDescriptor;
      resolved.path = current;
      return true;
    }
    if (!MayFollow(current, info, path, error)) return false;
    std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t length = readlinkat(link.get(), "", target.data(), target.size());
    if (length <= 0 || static_cast<size_t>(length) >= target.size()) {
      error = "cannot write " + path + ": cannot read the symbolic link " + current;
      return false;
    }
    const std::string next(target.data(), static_cast<size_t>(length));
    const bool besideCurrent = next[0] != '/' && current.find('/') != std::string::npos;
    current = besideCurrent ? DirectoryOf(current) + "/" + next : next;
  }
  error = "cannot write " + path + ": " + std::strerror(ELOOP);
  return false;
}

}  // namespace v4conv
