// Creating, naming and installing the staged output file (see StagedFile.h).
#include "StagedFile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "SignalCleanup.h"

namespace v4conv {

namespace {

constexpr int kNameAttempts = 100;
constexpr char kShortTemporaryName[] = ".v4conv.XXXXXX";
constexpr size_t kRandomLetters = 6;

// The XXXXXX of a temporary name: letters and digits, as mkstemp uses.
std::string RandomLetters() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char random[kRandomLetters];
  if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    // Without the kernel's randomness a clash is only retried more often.
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long long mixed =
        static_cast<unsigned long long>(now.tv_nsec) * 2654435761ULL ^ static_cast<unsigned long long>(getpid());
    for (unsigned char& byte : random) {
      byte = static_cast<unsigned char>(mixed);
      mixed = mixed * 6364136223846793005ULL + 1442695040888963407ULL;
    }
  }
  std::string letters;
  for (unsigned char byte : random) letters += kLetters[byte % (sizeof kLetters - 1)];
  return letters;
}

bool FileSystemRefusesTmpfile(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

}  // namespace

StagedFile::~StagedFile() { Remove(); }

std::string StagedFile::TemporaryPath() const {
  return temporaryName_.empty() ? std::string() : directoryPath_ + "/" + temporaryName_;
}

std::string StagedFile::TemporaryTemplate() const {
  const long longest = fpathconf(directory_, _PC_NAME_MAX);
  const size_t limit = longest > 0 ? static_cast<size_t>(longest) : NAME_MAX;
  const std::string beside = name_ + "." + std::string(kRandomLetters, 'X');
  return beside.size() <= limit ? beside : std::string(kShortTemporaryName);
}

void StagedFile::Register(const std::string& temporaryName) {
  temporaryName_ = temporaryName;
  // A name too long to keep for the signal handler cannot occur: it is
  // within NAME_MAX by TemporaryTemplate.
  RemoveOnSignal(directory_, temporaryName_);
}

bool StagedFile::Create(const std::string& directory, const std::string& name, Naming naming,
                        const std::string& shownAs, std::string& error) {
  directoryPath_ = directory;
  name_ = name;
  shownAs_ = shownAs;
  const std::string failure = "cannot create a temporary file beside " + shownAs + ": ";
  directory_ = open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (directory_ < 0) {
    error = failure + std::strerror(errno);
    return false;
  }
  if (naming == Naming::kAnonymousWherePossible) {
    file_ = openat(directory_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (file_ < 0 && !FileSystemRefusesTmpfile(errno)) {
      error = failure + std::strerror(errno);
      return false;
    }
    // Without /proc the file could not be linked in place by a user lacking
    // CAP_DAC_READ_SEARCH; better a name now than a lost output later.
    char link[40];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", file_);
    if (file_ >= 0 && access(link, F_OK) != 0) {
      close(file_);
      file_ = -1;
    }
  }
  const std::string pattern = TemporaryTemplate();
  for (int attempt = 0; file_ < 0 && attempt < kNameAttempts; ++attempt) {
    const std::string candidate = pattern.substr(0, pattern.size() - kRandomLetters) + RandomLetters();
    SignalsHeld held;
    file_ = openat(directory_, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file_ >= 0) {
      Register(candidate);
    } else if (errno != EEXIST) {
      break;
    }
  }
  struct stat identity;
  if (file_ < 0 || fstat(file_, &identity) != 0) {
    error = failure + std::strerror(errno);
    Remove();
    return false;
  }
  identityDevice_ = identity.st_dev;
  identityFile_ = identity.st_ino;
  return true;
}

bool StagedFile::LinkAt(const std::string& name) {
  if (linkat(file_, "", directory_, name.c_str(), AT_EMPTY_PATH) == 0) return true;
  if (errno == EEXIST) return false;
  // AT_EMPTY_PATH needs CAP_DAC_READ_SEARCH on many kernels; /proc does not.
  char link[40];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", file_);
  return linkat(AT_FDCWD, link, directory_, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool StagedFile::IsThisFile(const std::string& name) const {
  struct stat info;
  return fstatat(directory_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && info.st_dev == identityDevice_ &&
         info.st_ino == identityFile_;
}

bool StagedFile::GiveName(std::string& error) {
  if (!temporaryName_.empty()) return true;
  const std::string pattern = TemporaryTemplate();
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string candidate = pattern.substr(0, pattern.size() - kRandomLetters) + RandomLetters();
    if (LinkAt(candidate)) {
      Register(candidate);
      return true;
    }
    if (errno != EEXIST) break;
  }
  error = "cannot create a temporary file beside " + shownAs_ + ": " + std::strerror(errno);
  return false;
}

bool StagedFile::Install(std::string& error) {
  if (temporaryName_.empty()) {
    // Linked where nothing is: no name of ours ever existed to be swapped.
    if (LinkAt(name_)) return true;
    if (errno != EEXIST) {
      error = "cannot write " + shownAs_ + ": " + std::strerror(errno);
      return false;
    }
    if (!GiveName(error)) return false;
  }
  if (!IsThisFile(temporaryName_)) {
    error = "cannot write " + shownAs_ + ": its temporary file " + TemporaryPath() +
            " was replaced by another file before it could be put in place; " + shownAs_ + " is left as it was";
    // What is at the name now is not ours to remove.
    ForgetOnSignal();
    temporaryName_.clear();
    return false;
  }
  if (renameat(directory_, temporaryName_.c_str(), directory_, name_.c_str()) != 0) {
    error = "cannot write " + shownAs_ + ": " + std::strerror(errno);
    return false;
  }
  ForgetOnSignal();
  temporaryName_.clear();
  // The name checked above could still have been swapped before the rename.
  if (!IsThisFile(name_)) {
    error = "cannot write " + shownAs_ + ": another file was put in place of its temporary file as it was renamed; " +
            shownAs_ + " is not this run's output";
    return false;
  }
  return true;
}

void StagedFile::Keep() {
  ForgetOnSignal();
  temporaryName_.clear();
}

void StagedFile::Remove() {
  if (!temporaryName_.empty()) {
    SignalsHeld held;
    if (IsThisFile(temporaryName_)) unlinkat(directory_, temporaryName_.c_str(), 0);
    ForgetOnSignal();
    temporaryName_.clear();
  }
  if (file_ >= 0) close(file_);
  if (directory_ >= 0) close(directory_);
  file_ = directory_ = -1;
}

}  // namespace v4conv
