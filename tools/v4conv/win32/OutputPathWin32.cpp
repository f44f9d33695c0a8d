// What -o OUT names on Windows. The system follows symbolic links and
// junctions when it opens a name, so OUT is opened (for its attributes
// only) and, when its name is a link, the file's final name is where the
// output goes. There is no protected-symlink rule to apply (no sticky
// directories; making a link takes a privilege) and no /dev/fd: devices
// (NUL, CON, COM1, \\.\pipe\NAME) are recognised by the kind of file they
// open as.
#include "OutputPath.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <vector>

#include "win32/WideNames.h"

namespace v4conv {

namespace {

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  const HANDLE handle_;
};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The length of "C:", "C:\", "\" or "\\server\share\" that starts path.
size_t RootLength(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return path.size() >= 3 && IsSeparator(path[2]) ? 3 : 2;
  return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

size_t LastSeparator(const std::string& path) {
  for (size_t i = path.size(); i > RootLength(path); --i) {
    if (IsSeparator(path[i - 1])) return i - 1;
  }
  return std::string::npos;
}

// The final name of an open file, without the "\\?\" the system puts first.
bool FinalName(HANDLE file, std::string& name) {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                   FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return false;
    if (length < buffer.size()) {
      std::wstring wide(buffer.data(), length);
      if (wide.compare(0, 8, L"\\\\?\\UNC\\") == 0) {
        wide = L"\\\\" + wide.substr(8);
      } else if (wide.compare(0, 4, L"\\\\?\\") == 0) {
        wide = wide.substr(4);
      }
      name = Utf8FromWide(wide);
      return true;
    }
    buffer.resize(length + 1);
  }
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
  const size_t separator = LastSeparator(path);
  const size_t root = RootLength(path);
  if (separator == std::string::npos) return root > 0 ? path.substr(0, root) + (root == 2 ? "." : "") : ".";
  return path.substr(0, separator);
}

std::string BaseNameOf(const std::string& path) {
  const size_t separator = LastSeparator(path);
  if (separator != std::string::npos) return path.substr(separator + 1);
  return path.substr(RootLength(path));
}

bool ResolveOutputPath(const std::string& path, OutputPath& resolved, std::string& error) {
  const std::wstring wide = WideFromUtf8(path);
  const Handle file(CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    const DWORD failure = GetLastError();
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      // Creating the file a dangling link names would need the link's
      // target, which the system does not follow for a file not there.
      error = "cannot write " + path + ": it is a symbolic link to a file that does not exist";
      return false;
    }
    if (failure != ERROR_FILE_NOT_FOUND && failure != ERROR_PATH_NOT_FOUND) {
      error = "cannot write " + path + ": " + SystemErrorText(failure);
      return false;
    }
    resolved.kind = OutputPath::Kind::kMissing;
    resolved.path = path;
    return true;
  }
  resolved.kind = OutputPath::Kind::kExisting;
  resolved.path = path;
  resolved.info = {};
  const DWORD type = GetFileType(file.get());
  if (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE) {
    resolved.info.st_mode = type == FILE_TYPE_CHAR ? _S_IFCHR : _S_IFIFO;
    return true;
  }
  BY_HANDLE_FILE_INFORMATION information;
  if (type != FILE_TYPE_DISK || !GetFileInformationByHandle(file.get(), &information)) {
    resolved.info.st_mode = 0;  // neither a file nor a device: refused
    return true;
  }
  resolved.info.st_mode = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? _S_IFDIR : _S_IFREG;
  resolved.info.st_nlink =
      static_cast<short>(information.nNumberOfLinks > 0x7FFF ? 0x7FFF : information.nNumberOfLinks);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
      !FinalName(file.get(), resolved.path)) {
    error = "cannot write " + path + ": cannot read where its link leads";
    return false;
  }
  return true;
}

}  // namespace v4conv
