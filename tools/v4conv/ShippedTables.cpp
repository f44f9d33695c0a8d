// The reference path v4conv uses when ZETReffilesPath is unset or empty:
// the table files installed beside the program, else those of the
// configured installation, else the source tree's.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Commands.h"

namespace v4conv {

namespace {

// The directory of the running program, from /proc.
std::string ProgramDirectory() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  std::string program(path, static_cast<size_t>(length));
  const size_t slash = program.rfind('/');
  return slash == std::string::npos ? "" : program.substr(0, slash);
}

bool IsDirectory(const std::string& path) { return access((path + "/NLS").c_str(), R_OK | X_OK) == 0; }

}  // namespace

void UseShippedTableFilesByDefault() {
  const char* configured = std::getenv("ZETReffilesPath");
  if (configured && *configured) return;
  // Installed beside the program (bin/../share/...), else the source tree.
  const std::string installed = ProgramDirectory() + "/../share/ZETV4DataAdmin/reffiles";
  std::string shipped;
  if (IsDirectory(installed)) {
    shipped = installed;
  } else if (IsDirectory(V4CONV_INSTALLED_REFFILES)) {
    shipped = V4CONV_INSTALLED_REFFILES;
  } else {
    shipped = V4CONV_SOURCE_REFFILES;
  }
  setenv("ZETReffilesPath", shipped.c_str(), 1);
}

}  // namespace v4conv
