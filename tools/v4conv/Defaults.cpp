// Failure messages, exit statuses, help and version of v4conv.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "CommandLine.h"
#include "Commands.h"
#include "ZETProcessorFeatures.h"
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

// The version, and the kernel family this run converts with (ZETV4_ISA may
// hold it lower than the processor's).
int PrintVersion() {
  std::fputs("v4conv (ZETV4DataAdmin) " ZETV4DATAADMIN_VERSION "\n", stdout);
  std::printf("kernels: %s\n", ZETKernelFamilyName(ZETProcessor().family));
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

}  // namespace v4conv
