// v4conv: list the legacy character sets, convert legacy text to UTF-8 and
// back, and convert arrays of reals between IBM and IEEE formats. The
// program's entry (main, or wmain on Windows) hands its arguments here as
// UTF-8.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Commands.h"
#include "SignalCleanup.h"
#include "Suggestions.h"

namespace v4conv {

namespace {

// Goes to standard output when help was asked for and to standard error when the command line was
// wrong. It is passed as a plain string or as a %s argument, never as the format, so a percent
// sign in it would print as it stands. The exit status text at the end is joined on at compile
// time, so that macro has to stay a string literal.
const char kUsage[] =
    "Usage: v4conv COMMAND [OPTIONS] [IN...]\n"
    "       v4conv -f FROM -t TO [-c] [-o OUT] [IN...]   (iconv's form)\n"
    "\n"
    "Converts the text and the reals of legacy model data, the way iconv converts\n"
    "text.\n"
    "\n"
    "commands:\n"
    "  sets     list the legacy character sets, their names and where their table\n"
    "           files are\n"
    "  decode   legacy text to UTF-8, UTF-16 or session text\n"
    "  encode   UTF-8, UTF-16 or session text to legacy text\n"
    "  reals    arrays of reals between IBM hexadecimal and IEEE formats\n"
    "  records  records laid out by a COBOL copybook to JSON Lines or CSV, and back\n"
    "\n"
    "In iconv's form one of FROM and TO is a set and the other UTF-8, UTF-16LE or\n"
    "UTF-16BE: the decode or encode of that set ('v4conv -f --help' describes it;\n"
    "-l lists the sets).\n"
    "\n"
    "'v4conv COMMAND --help' describes a command; 'v4conv --version' prints the\n"
    "version. Table files are looked for along ZETReffilesPath (directories\n"
    "separated by ';'); when it is unset, the table files shipped with v4conv\n"
    "are used.\n"
    "\n"
    "Characters a set cannot hold are replaced by LOW LINE, counted and named by\n"
    "the offset of the first on standard error; with --strict the first is an\n"
    "error and no output file is left.\n"
    "\n"
    "Examples:\n"
    "  v4conv decode --set IBM930 japanese.ebc\n"
    "  v4conv -f IBM037 -t UTF-8 parts.ebc\n"
    "  v4conv encode --set EUC-KR --strict -o korean.euc korean.txt\n"
    "  v4conv reals --from ibm --to ieee --width 4 --out-order native a.ibm > a.f32\n"
    "  v4conv records --copybook customer.cpy --set 20 --format rdw customer.rdw\n"
    "\n"
    V4CONV_EXIT_STATUS_HELP;

// The words offered to DidYouMean and tested by IsCommand. Run compares the command names itself,
// so a new command needs an entry here and a branch there.
const std::vector<std::string> kCommands = {"sets", "decode", "encode", "reals", "records", "help"};

// "help" is in the list but refused here, so "help help" is answered with the usage error, and the
// call Run makes to itself never starts with "help" and goes one level deep at most.
bool IsCommand(const std::string& word) { return word != "help" && std::find(kCommands.begin(), kCommands.end(), word) != kCommands.end(); }

int Run(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  const std::string command = argv[1];
  const std::vector<std::string> arguments(argv + 2, argv + argc);
  // "help COMMAND" is "COMMAND --help".
  if (command == "help" && argc > 2) {
    const std::string topic = argv[2];
    if (!IsCommand(topic)) {
      std::fprintf(stderr, "v4conv: no command '%s' to describe%s\n\n%s", topic.c_str(),
                   DidYouMean(topic, kCommands).c_str(), kUsage);
      return kExitUsage;
    }
    // Run copies these words into strings and does not write to them, which is what makes the
    // const_cast acceptable. "help reals" becomes "reals --help".
    char* helpArguments[] = {argv[0], argv[2], const_cast<char*>("--help")};
    return Run(3, helpArguments);
  }
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return FinishStandardOutput();
  }
  if (command == "--version" || command == "-V") return PrintVersion();
  // Help and version are answered above without these two steps; each command below, iconv's form
  // included, starts with both done.
  InstallSignalCleanup();
  UseShippedTableFilesByDefault();
  // Here the first word is itself an option, so the list starts at argv + 1: for "-f IBM037 -t
  // UTF-8" arguments would begin at IBM037 and lose the -f.
  if (!command.empty() && command[0] == '-') {
    return RunIconvForm(std::vector<std::string>(argv + 1, argv + argc));
  }
  if (command == "sets") return RunSets(arguments);
  if (command == "decode") return RunDecode(arguments);
  if (command == "encode") return RunEncode(arguments);
  if (command == "reals") return RunReals(arguments);
  if (command == "records") return RunRecords(arguments);
  std::fprintf(stderr, "v4conv: unknown command '%s'%s\n\n%s", command.c_str(), DidYouMean(command, kCommands).c_str(),
               kUsage);
  return kExitUsage;
}

}  // namespace

int RunProgram(int argc, char** argv) {
  // Running out of memory unwinds to here, so that every temporary output
  // file is removed on the way.
  try {
    // The handler matters even though it only reports: for an exception nobody catches, C++ leaves
    // it to the implementation whether the stack is unwound at all.
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    return Fail("out of memory");
  }
}

}  // namespace v4conv
