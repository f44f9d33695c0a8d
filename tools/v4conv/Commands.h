// The sub-commands of v4conv. Each returns the process exit status.
#ifndef V4CONV_COMMANDS_H
#define V4CONV_COMMANDS_H

#include <string>
#include <vector>

namespace v4conv {

// The whole program: argv[1] is the command; arguments are UTF-8. Returns
// the exit status.
int RunProgram(int argc, char** argv);

int RunSets(const std::vector<std::string>& arguments);
int RunDecode(const std::vector<std::string>& arguments);
int RunEncode(const std::vector<std::string>& arguments);
int RunReals(const std::vector<std::string>& arguments);
int RunRecords(const std::vector<std::string>& arguments);
// iconv's form: v4conv -f FROM -t TO [-c] [-o OUT] [IN...], v4conv -l.
int RunIconvForm(const std::vector<std::string>& arguments);

// The exit statuses as every --help ends with them.
#define V4CONV_EXIT_STATUS_HELP                                                  \
  "Exit status: 0 success (replacements allowed unless --strict is given), 1 a\n" \
  "data, I/O or table error, 2 a usage error (unknown option, bad or missing\n"   \
  "value).\n"

// The same for the commands that replace nothing and take no --strict.
#define V4CONV_EXIT_STATUS_HELP_WITHOUT_STRICT                                  \
  "Exit status: 0 success, 1 a data, I/O or table error, 2 a usage error\n"   \
  "(unknown option, bad or missing value).\n"

// Exit statuses, as --help and the README give them.
constexpr int kExitSuccess = 0;  // replacements allowed unless --strict
constexpr int kExitFailure = 1;  // a data, I/O or table error
constexpr int kExitUsage = 2;    // unknown option, bad or missing value

// "v4conv: message" on standard error; returns kExitFailure.
int Fail(const std::string& message);
// The same for a usage error; returns kExitUsage.
int UsageError(const std::string& message);
// After writing to standard output (help, listings): kExitSuccess, or a
// message and kExitFailure when the output could not be written.
int FinishStandardOutput();

// "v4conv (ZETV4DataAdmin) X.Y.Z" on standard output.
int PrintVersion();
// --help or --version among a command's flags: the help text or the version
// printed, and true with status set; false when neither was given.
struct ParsedOptions;
bool HelpOrVersion(const ParsedOptions& options, const char* help, int& status);

// A folder of table files shipped with v4conv ("reffiles", ...): installed
// beside the program, else in the configured installation, else in the
// source tree (session text on Windows, as the library opens paths).
std::string ShippedFolder(const char* name);
// Makes the shipped table files the reference path when ZETReffilesPath is unset.
void UseShippedTableFilesByDefault();

}  // namespace v4conv

#endif
