// The staged output file on Windows. There is no file without a name
// (O_TMPFILE), so it is always a named temporary file beside the
// destination, created exclusively (CREATE_NEW). It is open with delete
// sharing, so that the Ctrl-C handler can remove it while the run writes;
// so another user who may write the folder could also rename it, and
// before and after it is put in place the name is checked to be this file
// (volume and file index), as on POSIX. An existing file is
// replaced by ReplaceFileW, which keeps its attributes and its ACL, with a
// backup name of its own so that a failure halfway gives the old file back;
// a new one is moved into place (MoveFileExW, written through).
#include "StagedFile.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <random>

#include "SignalCleanup.h"
#include "win32/WideNames.h"

namespace v4conv {

namespace {

constexpr int kNameAttempts = 100;
constexpr char kShortTemporaryName[] = ".v4conv.XXXXXX";
constexpr size_t kRandomLetters = 6;
// NTFS, FAT and ReFS take names of up to 255 UTF-16 units.
constexpr size_t kLongestName = 255;

std::string RandomLetters() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static std::mt19937 generator([] {
    // Without the system's randomness a clash is only retried more often.
    try {
      return std::random_device()();
    } catch (...) {
      return static_cast<unsigned>(GetTickCount64() ^ GetCurrentProcessId());
    }
  }());
  std::string letters;
  for (size_t i = 0; i < kRandomLetters; ++i) letters += kLetters[generator() % (sizeof kLetters - 1)];
  return letters;
}

bool Identify(HANDLE file, unsigned long long& device, unsigned long long& index) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(file, &information)) return false;
  device = information.dwVolumeSerialNumber;
  index = (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  return true;
}

}  // namespace

StagedFile::~StagedFile() { Remove(); }

std::string StagedFile::TemporaryPath() const {
  return temporaryName_.empty() ? std::string() : directoryPath_ + "\\" + temporaryName_;
}

std::string StagedFile::TemporaryTemplate() const {
  const std::string beside = name_ + "." + std::string(kRandomLetters, 'X');
  return WideFromUtf8(beside).size() <= kLongestName ? beside : std::string(kShortTemporaryName);
}

void StagedFile::Register(const std::string& temporaryName) {
  temporaryName_ = temporaryName;
  // A path too long for the system was refused when it was created.
  RemoveOnSignal(-1, TemporaryPath());
}

bool StagedFile::Create(const std::string& directory, const std::string& name, Naming, const std::string& shownAs,
                        std::string& error) {
  directoryPath_ = directory;
  name_ = name;
  shownAs_ = shownAs;
  const std::string pattern = TemporaryTemplate();
  DWORD failure = ERROR_FILE_EXISTS;
  for (int attempt = 0; file_ < 0 && attempt < kNameAttempts; ++attempt) {
    const std::string candidate = pattern.substr(0, pattern.size() - kRandomLetters) + RandomLetters();
    SignalsHeld held;
    const HANDLE file =
        CreateFileW(WideFromUtf8(directory + "\\" + candidate).c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      failure = GetLastError();
      if (failure != ERROR_FILE_EXISTS && failure != ERROR_ALREADY_EXISTS) break;
      continue;
    }
    file_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
    if (file_ < 0) {
      failure = ERROR_TOO_MANY_OPEN_FILES;
      CloseHandle(file);
      DeleteFileW(WideFromUtf8(directory + "\\" + candidate).c_str());
      break;
    }
    Register(candidate);
  }
  if (file_ < 0 || !Identify(reinterpret_cast<HANDLE>(_get_osfhandle(file_)), identityDevice_, identityFile_)) {
    if (file_ >= 0) failure = GetLastError();
    error = "cannot create a temporary file beside " + shownAs + ": " + SystemErrorText(failure);
    Remove();
    return false;
  }
  return true;
}

bool StagedFile::LinkAt(const std::string&) { return false; }

bool StagedFile::IsThisFile(const std::string& name) const {
  const HANDLE file = CreateFileW(WideFromUtf8(directoryPath_ + "\\" + name).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  unsigned long long device = 0, index = 0;
  const bool same = Identify(file, device, index) && device == identityDevice_ && index == identityFile_;
  CloseHandle(file);
  return same;
}

// It has had its name since Create.
bool StagedFile::GiveName(std::string&) { return true; }

bool StagedFile::Install(std::string& error) {
  // The file must be closed to be renamed; from here on its name is what
  // identifies it.
  if (file_ >= 0) _close(file_);
  file_ = -1;
  if (!IsThisFile(temporaryName_)) {
    error = "cannot write " + shownAs_ + ": its temporary file " + TemporaryPath() +
            " was replaced by another file before it could be put in place; " + shownAs_ + " is left as it was";
    // What is at the name now is not ours to remove.
    ForgetOnSignal();
    temporaryName_.clear();
    return false;
  }
  const std::wstring destination = WideFromUtf8(directoryPath_ + "\\" + name_);
  const std::wstring temporary = WideFromUtf8(TemporaryPath());
  bool replaced = false;
  if (GetFileAttributesW(destination.c_str()) != INVALID_FILE_ATTRIBUTES) {
    const std::wstring backup = WideFromUtf8(
        directoryPath_ + "\\" +
        std::string(kShortTemporaryName).substr(0, sizeof kShortTemporaryName - 1 - kRandomLetters) + RandomLetters());
    if (!ReplaceFileW(destination.c_str(), temporary.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                      nullptr)) {
      const DWORD failure = GetLastError();
      // The old file may have gone to the backup name already: it comes back.
      if (failure == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        MoveFileExW(backup.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
      }
      error = "cannot write " + shownAs_ + ": " + SystemErrorText(failure);
      return false;
    }
    DeleteFileW(backup.c_str());
    replaced = true;
  } else if (!MoveFileExW(temporary.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = "cannot write " + shownAs_ + ": " + SystemErrorText(GetLastError());
    return false;
  }
  ForgetOnSignal();
  temporaryName_.clear();
  // The name checked above could still have been swapped before the move.
  // (ReplaceFileW may give the result the replaced file's identity, so only
  // a moved file is checked.)
  if (!replaced && !IsThisFile(name_)) {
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
  if (file_ >= 0) _close(file_);
  file_ = -1;
  if (!temporaryName_.empty()) {
    SignalsHeld held;
    if (IsThisFile(temporaryName_)) DeleteFileW(WideFromUtf8(TemporaryPath()).c_str());
    ForgetOnSignal();
    temporaryName_.clear();
  }
}

}  // namespace v4conv
