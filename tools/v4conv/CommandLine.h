// Parsing of v4conv's sub-command options: "--name value", "--name=value",
// flags, and positional arguments.
#ifndef V4CONV_COMMANDLINE_H
#define V4CONV_COMMANDLINE_H

#include <map>
#include <set>
#include <string>
#include <vector>

namespace v4conv {

struct ParsedOptions {
  std::map<std::string, std::string> values;  // "--set" -> "20"
  std::set<std::string> flags;                // "--help"
  std::vector<std::string> positional;
  std::string error;                          // empty when parsing succeeded
};

// valueOptions take a value, flagOptions do not, and neither do --help (-h)
// and --version, which every command takes; anything else starting with
// "-" (other than "-" alone, which names standard input) is an error, and so
// are an option given twice and more than maxPositional positional arguments.
constexpr size_t kAnyInputs = static_cast<size_t>(-1);  // maxPositional of the conversions

ParsedOptions ParseOptions(const std::vector<std::string>& arguments, const std::set<std::string>& valueOptions,
                           const std::set<std::string>& flagOptions, size_t maxPositional);

// The option's value, or fallback when it was not given.
std::string OptionValue(const ParsedOptions& options, const std::string& name, const std::string& fallback = "");

// --record-length: 0 when absent; false with error when it is not 1..2^30.
bool RecordLengthOption(const ParsedOptions& options, long long& length, std::string& error);

// Whole decimal number within [low, high]; false otherwise.
bool ParseInteger(const std::string& text, long long low, long long high, long long& value);

}  // namespace v4conv

#endif
