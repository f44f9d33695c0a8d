// v4conv -f FROM -t TO: iconv's form of decode and encode, so that a script
// written for iconv runs with its options as they are. One of FROM and TO is
// a legacy set, the other UTF-8 or UTF-16 in a byte order; the run is the
// decode or encode of the same set, with the same counting of replacements.
#include <cstdio>
#include <string>
#include <vector>

#include "AddedSets.h"
#include "Commands.h"
#include "SetNames.h"
#include "Suggestions.h"
#include "TextEncodings.h"

namespace v4conv {

namespace {

// Turns an iconv command line into the argument list of decode or encode and runs that command; no
// text is converted here. RunIconvForm looks for a help request first, then has ParseIconvOptions
// sort the arguments into an IconvOptions, checks both encoding names and builds the new list. A
// bad argument travels back as text in IconvOptions::error, and IconvUsage reports it.
const char kIconvHelp[] =
    "Usage: v4conv -f FROM -t TO [-c] [-s] [-o OUT] [IN...]\n"
    "       v4conv -l\n"
    "\n"
    "iconv's form of decode and encode: one of FROM and TO is a legacy set (a\n"
    "number, name or alias, as 'v4conv sets' lists them), the other UTF-8,\n"
    "UTF-16LE or UTF-16BE. '-f SET -t UTF-8' is 'decode --set SET', '-f UTF-8\n"
    "-t SET' is 'encode --set SET'.\n"
    "\n"
    "  -f, --from-code=FROM   the encoding of the input\n"
    "  -t, --to-code=TO       the encoding of the output\n"
    "  -c                     leave out what cannot be converted (it is still\n"
    "                         counted); without -c it is replaced, as decode and\n"
    "                         encode replace it\n"
    "  -s, --silent           no summary of replacements\n"
    "  -o, --output=OUT       the output file, put in place only when the whole\n"
    "                         run succeeded (also -oOUT)\n"
    "  -l, --list             list the sets ('v4conv sets')\n"
    "\n"
    "Examples:\n"
    "  v4conv -f IBM037 -t UTF-8 parts.ebc\n"
    "  v4conv -f UTF-8 -t EUC-JP -c -o notes.euc notes.txt\n"
    "\n"
    V4CONV_EXIT_STATUS_HELP_WITHOUT_STRICT;

// Read only by DidYouMean for its suggestions. The parser matches options itself, so a new one has
// to be added in both places.
const std::vector<std::string> kIconvOptions = {"-f", "-t", "-c", "-s", "-o", "-l", "--from-code", "--to-code",
                                                "--output", "--list", "--silent", "--help", "--version"};

int IconvUsage(const std::string& message) { return UsageError(message + " (see 'v4conv --help' and 'v4conv -f --help')"); }

bool IsSet(const std::string& name) { return SetFromName(name) != 0 || AddedSetNamed(name) != nullptr; }

bool IsUnicodeText(const std::string& name) {
  TextEncoding encoding;
  // A name that reads as kSession is turned down, as this form takes only the UTF-8 and UTF-16
  // encodings.
  return TextEncodingNamed(name, encoding) && encoding != TextEncoding::kSession;
}

struct IconvOptions {
  std::string from, to, output;
  // These flags tell an option given with an empty value ("--output=") from one not given, and
  // catch a repeated one.
  bool hasFrom = false, hasTo = false, hasOutput = false;
  bool dropUnconvertible = false, silent = false, list = false, help = false, version = false;
  std::vector<std::string> inputs;
  std::string error;
};

// Short options take their value in the next argument or joined (-fIBM037),
// long ones after '=' or in the next argument, as iconv takes them.
IconvOptions ParseIconvOptions(const std::vector<std::string>& arguments) {
  IconvOptions parsed;
  bool onlyInputs = false;
  // i is the caller's loop index: taking the next argument as the value moves it on, so that
  // argument is not parsed again. The value may itself start with '-': "-o -c" names the output
  // "-c".
  auto takeValue = [&](size_t& i, const std::string& name, const std::string& joined, bool hasJoined,
                       std::string& value, bool& given) {
    if (given) {
      parsed.error = "option " + name + " is given more than once";
      return;
    }
    given = true;
    // Tested by flag, not by an empty joined: "--output=" means an empty value and must not
    // swallow the next argument.
    if (hasJoined) {
      value = joined;
    } else if (i + 1 < arguments.size()) {
      value = arguments[++i];
    } else {
      parsed.error = "option " + name + " needs a value";
    }
  };
  // Parsing stops at the first error, so its message is not overwritten by a later one.
  for (size_t i = 0; i < arguments.size() && parsed.error.empty(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" and an empty argument are inputs. onlyInputs is tested first, so a second "--" is
    // an input too.
    if (onlyInputs || argument == "-" || argument.empty() || argument[0] != '-') {
      parsed.inputs.push_back(argument);
      continue;
    }
    if (argument == "--") {
      onlyInputs = true;
      continue;
    }
    if (argument.compare(0, 2, "--") == 0) {
      // Only the first '=' splits: "--output=a=b" gives the value "a=b". Without one, equals is
      // npos and substr returns the whole argument.
      const size_t equals = argument.find('=');
      const std::string name = argument.substr(0, equals);
      const bool joined = equals != std::string::npos;
      const std::string value = joined ? argument.substr(equals + 1) : "";
      if (name == "--from-code") {
        takeValue(i, name, value, joined, parsed.from, parsed.hasFrom);
      } else if (name == "--to-code") {
        takeValue(i, name, value, joined, parsed.to, parsed.hasTo);
      } else if (name == "--output") {
        takeValue(i, name, value, joined, parsed.output, parsed.hasOutput);
      } else if (joined && (name == "--list" || name == "--silent" || name == "--help" || name == "--version")) {
        parsed.error = "option " + name + " takes no value";
      } else if (name == "--list") {
        parsed.list = true;
      } else if (name == "--silent") {
        parsed.silent = true;
      } else if (name == "--help") {
        parsed.help = true;
      } else if (name == "--version") {
        parsed.version = true;
      } else {
        parsed.error = "unknown option " + name + DidYouMean(name, kIconvOptions);
      }
      continue;
    }
    // Short options, which may be grouped (-cs) until one that takes a value.
    for (size_t at = 1; at < argument.size() && parsed.error.empty(); ++at) {
      const char option = argument[at];
      const std::string name = std::string("-") + option;
      const std::string rest = argument.substr(at + 1);
      if (option == 'f' || option == 't' || option == 'o') {
        std::string& value = option == 'f' ? parsed.from : option == 't' ? parsed.to : parsed.output;
        bool& given = option == 'f' ? parsed.hasFrom : option == 't' ? parsed.hasTo : parsed.hasOutput;
        // "-csfIBM037" sets c and s, then f takes "IBM037"; in "-cf IBM037" rest is empty and the
        // next argument is taken. A '=' is not special here: "-f=X" gives "=X".
        takeValue(i, name, rest, !rest.empty(), value, given);
        // The rest of the argument was the value, so its letters must not be read as options.
        break;
      }
      if (option == 'c') {
        parsed.dropUnconvertible = true;
      } else if (option == 's') {
        parsed.silent = true;
      } else if (option == 'l') {
        parsed.list = true;
      } else if (option == 'h') {
        parsed.help = true;
      } else {
        parsed.error = "unknown option " + name + DidYouMean(name, kIconvOptions);
      }
    }
  }
  return parsed;
}

// "unknown encoding 'X'" with the nearest set or Unicode form's name.
std::string UnknownEncoding(const char* option, const std::string& name) {
  std::vector<std::string> names = EverySetName();
  for (const char* unicode : {"UTF-8", "UTF-16LE", "UTF-16BE"}) names.push_back(unicode);
  return option + std::string(": unknown encoding '") + name + "'" + DidYouMean(name, names);
}

}  // namespace

int RunIconvForm(const std::vector<std::string>& arguments) {
  // --help anywhere before "--" describes this form, even where it would be
  // the value of an option ("v4conv -f --help").
  for (const std::string& argument : arguments) {
    if (argument == "--") break;
    if (argument == "--help" || argument == "-h") {
      std::fputs(kIconvHelp, stdout);
      return FinishStandardOutput();
    }
  }
  const IconvOptions options = ParseIconvOptions(arguments);
  if (!options.error.empty()) return IconvUsage(options.error);
  // Still reached when the scan above missed the request: "-ch" is not a whole "-h", and in "-f --
  // --help" the scan stops at "--", which the parser takes as the value of -f.
  if (options.help) {
    std::fputs(kIconvHelp, stdout);
    return FinishStandardOutput();
  }
  if (options.version) return PrintVersion();
  if (options.list) {
    if (options.hasFrom || options.hasTo || options.hasOutput || !options.inputs.empty()) {
      return IconvUsage("-l takes no other options or inputs");
    }
    return RunSets({});
  }
  if (!options.hasFrom || !options.hasTo) return IconvUsage("give both -f FROM and -t TO");
  const bool fromSet = IsSet(options.from), toSet = IsSet(options.to);
  const bool fromUnicode = IsUnicodeText(options.from), toUnicode = IsUnicodeText(options.to);
  if (!fromSet && !fromUnicode) return IconvUsage(UnknownEncoding("-f", options.from));
  if (!toSet && !toUnicode) return IconvUsage(UnknownEncoding("-t", options.to));
  // For example, "-f UTF-8 -t EUC-JP -c -o notes.euc notes.txt" becomes "--set EUC-JP --from UTF-8
  // --substitute skip -o notes.euc -- notes.txt" and goes to RunEncode.
  std::vector<std::string> command;
  if (fromSet && toUnicode) {
    command = {"--set", options.from, "--to", options.to};
  } else if (fromUnicode && toSet) {
    command = {"--set", options.to, "--from", options.from};
  } else {
    // Both names are known by now, so this is a pair of legacy sets or a pair of Unicode
    // encodings.
    return IconvUsage("one of -f and -t must be a legacy set and the other UTF-8, UTF-16LE or UTF-16BE");
  }
  // Without -c nothing is added, which leaves the command its own default replacement.
  if (options.dropUnconvertible) command.insert(command.end(), {"--substitute", "skip"});
  if (options.silent) command.push_back("--quiet");
  if (options.hasOutput) command.insert(command.end(), {"-o", options.output});
  // Added even when the user gave none, so that an input such as "-x", which followed a "--" here,
  // is not read as an option by the command.
  command.push_back("--");
  command.insert(command.end(), options.inputs.begin(), options.inputs.end());
  return fromSet ? RunDecode(command) : RunEncode(command);
}

}  // namespace v4conv
