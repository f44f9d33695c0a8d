// Where v4conv's shipped table folders are: installed beside the program,
// else in the configured installation, else in the source tree. The
// reference path v4conv uses when ZETReffilesPath is unset or empty is the
// shipped reffiles folder.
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

std::string ShippedFolder(const char* name) {
  // Installed beside the program (bin/../share/...), else where the build
  // was configured to install, else the source tree.
  const std::string installed = ProgramDirectory() + "/../share/ZETV4DataAdmin/" + name;
  if (IsDirectory(installed)) return installed;
  const std::string configured = std::string(V4CONV_INSTALLED_DATA) + "/" + name;
  if (IsDirectory(configured)) return configured;
  return std::string(V4CONV_SOURCE_DIRECTORY) + "/" + name;
}

void UseShippedTableFilesByDefault() {
  const char* configured = std::getenv("ZETReffilesPath");
  if (configured && *configured) return;
  setenv("ZETReffilesPath", ShippedFolder("reffiles").c_str(), 1);
}

}  // namespace v4conv
