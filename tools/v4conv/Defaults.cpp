// Failure messages, exit statuses and the default reference path of v4conv.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CommandLine.h"
#include "Commands.h"
#include "ZETV4DataAdminVersion.h"

namespace v4conv {

// Prints v4conv's messages, turns their outcome into exit statuses that callers return directly,
// and picks a table directory when the environment names none.
int Fail(const std::string& message) {
  std::fprintf(stderr, "v4conv: %s\n", message.c_str());
  return kExitFailure;
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "v4conv: %s\n", message.c_str());
  return kExitUsage;
}

// Output to stdout is buffered, so a full disk may show up first at the flush; ferror also catches
// a write that failed earlier.
int FinishStandardOutput() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return kExitSuccess;
  return Fail(std::string("cannot write standard output: ") + std::strerror(errno));
}

int PrintVersion() {
  std::fputs("v4conv (ZETV4DataAdmin) " ZETV4DATAADMIN_VERSION "\n", stdout);
  return FinishStandardOutput();
}

// --help wins when both flags are given. status is left untouched when the result is false.
bool HelpOrVersion(const ParsedOptions& options, const char* help, int& status) {
  if (options.flags.count("--help")) {
    std::fputs(help, stdout);
    status = FinishStandardOutput();
    return true;
  }
  if (options.flags.count("--version")) {
    status = PrintVersion();
    return true;
  }
  return false;
}

namespace {

// The directory of the running program, from /proc.
std::string ProgramDirectory() {
  char path[4096];
  // readlink adds no terminator, so the string is built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  std::string program(path, static_cast<size_t>(length));
  const size_t slash = program.rfind('/');
  // /opt/x/bin/v4conv gives /opt/x/bin.
  return slash == std::string::npos ? "" : program.substr(0, slash);
}

// Probes the NLS entry inside path, which must be both readable and searchable.
bool IsDirectory(const std::string& path) { return access((path + "/NLS").c_str(), R_OK | X_OK) == 0; }

}  // namespace

void UseShippedTableFilesByDefault() {
  const char* configured = std::getenv("ZETReffilesPath");
  // An empty value counts as unset.
  if (configured && *configured) return;
  // Installed beside the program (bin/../share/...), else the source tree.
  const std::string installed = ProgramDirectory() + "/../share/ZETV4DataAdmin/reffiles";
  std::string shipped;
  if (IsDirectory(installed)) {
    shipped = installed;
  } else if (IsDirectory(V4CONV_INSTALLED_REFFILES)) {
    shipped = V4CONV_INSTALLED_REFFILES;
  } else {
    // The last resort is taken without a probe.
    shipped = V4CONV_SOURCE_REFFILES;
  }
  // Overwriting is needed because the variable may exist with an empty value.
  setenv("ZETReffilesPath", shipped.c_str(), 1);
}

}  // namespace v4conv
