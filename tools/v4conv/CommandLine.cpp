// Option parsing for the sub-commands.
#include "CommandLine.h"

#include <cerrno>
#include <cstdlib>

#include "Suggestions.h"

namespace v4conv {

// Reads the arguments once, left to right, and returns at the first bad option with what was
// parsed until then, so callers test error before using the rest. The positional count is checked
// last.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments, const std::set<std::string>& valueOptions,
                           const std::set<std::string>& flagOptions, size_t maxPositional) {
  ParsedOptions parsed;
  bool onlyPositional = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (onlyPositional || argument == "-" || argument.empty() || argument[0] != '-') {
      parsed.positional.push_back(argument);
      continue;
    }
    if (argument == "--") {
      onlyPositional = true;
      continue;
    }
    std::string name = argument;
    std::string value;
    bool hasInlineValue = false;
    const size_t equals = argument.find('=');
    // Only names starting with -- are split, at the first =: --set=a=b gives the value a=b, while
    // -o=x stays whole and is looked up under that name.
    if (argument.compare(0, 2, "--") == 0 && equals != std::string::npos) {
      name = argument.substr(0, equals);
      value = argument.substr(equals + 1);
      hasInlineValue = true;
    }
    // Comes before the repeat check, so -h --help counts as a repeat.
    if (name == "-h") name = "--help";
    // A second value would silently win over the first: whichever the user
    // meant, one of them is a mistake.
    if (parsed.flags.count(name) || parsed.values.count(name)) {
      parsed.error = "option " + name + " is given more than once";
      return parsed;
    }
    if (name == "--help" || name == "--version" || flagOptions.count(name)) {
      if (hasInlineValue) {
        parsed.error = "option " + name + " takes no value";
        return parsed;
      }
      parsed.flags.insert(name);
    } else if (valueOptions.count(name)) {
      if (!hasInlineValue) {
        if (i + 1 >= arguments.size()) {
          parsed.error = "option " + name + " needs a value";
          return parsed;
        }
        // The next argument is taken whatever it looks like, so "-o -" works; ++i keeps it from
        // being parsed again.
        value = arguments[++i];
      }
      parsed.values[name] = value;
    } else {
      std::vector<std::string> known(valueOptions.begin(), valueOptions.end());
      known.insert(known.end(), flagOptions.begin(), flagOptions.end());
      known.insert(known.end(), {"--help", "--version"});
      parsed.error = "unknown option " + name + DidYouMean(name, known);
      return parsed;
    }
  }
  if (parsed.positional.size() > maxPositional) {
    parsed.error = maxPositional == 0 ? "this command takes no arguments"
                                      : "at most " + std::to_string(maxPositional) + " arguments may be given";
  }
  return parsed;
}

// An option given with an empty value, as in --to=, returns the empty text and not fallback.
std::string OptionValue(const ParsedOptions& options, const std::string& name, const std::string& fallback) {
  const auto it = options.values.find(name);
  return it == options.values.end() ? fallback : it->second;
}

bool RecordLengthOption(const ParsedOptions& options, long long& length, std::string& error) {
  length = 0;
  const auto it = options.values.find("--record-length");
  // ParseInteger writes length only on success and the range starts at 1, so a 0 returned with
  // true means the option was absent.
  if (it == options.values.end() || ParseInteger(it->second, 1, 1 << 30, length)) return true;
  error = "--record-length must be a whole number from 1 to 1073741824";
  return false;
}

bool ParseInteger(const std::string& text, long long low, long long high, long long& value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long parsed = std::strtoll(text.c_str(), &end, 10);
  // strtoll stops at the first character it cannot use, so 80x leaves end at x and is refused.
  // errno, cleared above, catches a number beyond long long, which strtoll returns clamped to the
  // limit.
  if (errno != 0 || end == text.c_str() || *end != '\0') return false;
  if (parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

}  // namespace v4conv
