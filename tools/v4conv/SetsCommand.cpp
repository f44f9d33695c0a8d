// v4conv sets: every catalogued character set and where its table file is.
#include <cstdio>
#include <string>

#include "CommandLine.h"
#include "Commands.h"
#include "TableFileLocation.h"
#include "ZETV4CSInterop.h"
#include "ZETV4CSTableDefinition.h"

namespace v4conv {

namespace {

const char kSetsHelp[] =
    "usage: v4conv sets\n"
    "\n"
    "Lists every catalogued legacy character set: number, name, type, base coding,\n"
    "single-byte partner, table file and where along ZETReffilesPath that file is\n"
    "found. The generic PV sets 1 and 2 stand for the national set of the\n"
    "configured code page.\n";

const char* TypeName(int type) {
  switch (type) {
    case 1: return "single";
    case 2: return "double";
    case 8: return "UCS-2";
    default: return "?";
  }
}

const char* BaseName(int base) {
  switch (base) {
    case 1: return "EBCDIC";
    case 2: return "ASCII";
    case 4: return "ISO";
    default: return "?";
  }
}

}  // namespace

int RunSets(const std::vector<std::string>& arguments) {
  const ParsedOptions options = ParseOptions(arguments, {}, {}, 0);
  if (!options.error.empty()) return UsageError(options.error + " (see 'v4conv sets --help')");
  int status = 0;
  if (HelpOrVersion(options, kSetsHelp, status)) return status;

  std::printf("reference path: %s\n", ReferencePath().c_str());
  std::printf("%4s  %-14s %-6s %-6s %7s  %-9s %s\n", "set", "name", "type", "base", "partner", "file", "found at");
  for (int set = 1; set <= 335; ++set) {
    if (!ZETV4CSTableDefinition::IsAvailable(set)) continue;
    const char* file = ZETV4CSTableDefinition::GetFileFromNum(set);
    std::string where;
    if (file) {
      const TableFileSearch search = LocateTableFile(file);
      where = search.found.empty() ? "not found" : search.found;
    } else if (set == 1 || set == 2) {
      const int national = ZETV4CSInterop::GetPVV4CS(set);
      where = "stands for set " + std::to_string(national) + " (" +
              ZETV4CSTableDefinition::GetNameFromNum(national) + ")";
    } else {
      where = "no table file";
    }
    std::printf("%4d  %-14s %-6s %-6s %7d  %-9s %s\n", set, ZETV4CSTableDefinition::GetNameFromNum(set),
                TypeName(ZETV4CSTableDefinition::GetTypeFromNum(set)),
                BaseName(ZETV4CSTableDefinition::GetBaseFromNum(set)), ZETV4CSTableDefinition::GetSBCSFromNum(set),
                file ? file : "-", where.c_str());
  }
  return FinishStandardOutput();
}

}  // namespace v4conv
