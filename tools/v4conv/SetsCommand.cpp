// v4conv sets: every catalogued character set and where its table file is.
#include <cstdio>
#include <string>

#include "CommandLine.h"
#include "Commands.h"
#include "SetNames.h"
#include "TableFileLocation.h"
#include "ZETV4CSInterop.h"
#include "ZETV4CSTableDefinition.h"

namespace v4conv {

namespace {

const char kSetsHelp[] =
    "Usage: v4conv sets [--tsv]\n"
    "\n"
    "Lists every catalogued legacy character set: number, name, type, base coding,\n"
    "single-byte partner, table file, where along ZETReffilesPath that file is\n"
    "found, and the other names --set takes for it. The generic PV sets 1 and 2\n"
    "stand for the national set of the configured code page.\n"
    "\n"
    "  --tsv   tab-separated columns under a header line, aliases separated by\n"
    "          commas, for scripts\n"
    "\n"
    "A set whose table file is not found converts nothing; decode and encode name\n"
    "the files they looked for.\n"
    "\n"
    "Examples:\n"
    "  v4conv sets\n"
    "  v4conv sets --tsv | cut -f1,2,8\n"
    "\n"
    V4CONV_EXIT_STATUS_HELP_WITHOUT_STRICT;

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

// Where along the reference path set's table file is found, or what the set
// stands for when it has none.
std::string WhereTableIs(int set, const char* file) {
  if (file) {
    const TableFileSearch search = LocateTableFile(file);
    return search.found.empty() ? "not found" : search.found;
  }
  if (set == 1 || set == 2) {
    const int national = ZETV4CSInterop::GetPVV4CS(set);
    return "stands for set " + std::to_string(national) + " (" + ZETV4CSTableDefinition::GetNameFromNum(national) + ")";
  }
  return "no table file";
}

}  // namespace

int RunSets(const std::vector<std::string>& arguments) {
  const ParsedOptions options = ParseOptions(arguments, {}, {"--tsv"}, 0);
  if (!options.error.empty()) return UsageError(options.error + " (see 'v4conv sets --help')");
  int status = 0;
  if (HelpOrVersion(options, kSetsHelp, status)) return status;
  const bool tsv = options.flags.count("--tsv") != 0;

  if (tsv) {
    std::printf("set\tname\ttype\tbase\tpartner\tfile\tfound at\taliases\n");
  } else {
    std::printf("reference path: %s\n", ReferencePath().c_str());
    std::printf("%4s  %-14s %-6s %-6s %7s  %-9s %s\n", "set", "name", "type", "base", "partner", "file", "found at");
  }
  for (int set = 1; set <= 335; ++set) {
    if (!ZETV4CSTableDefinition::IsAvailable(set)) continue;
    const char* file = ZETV4CSTableDefinition::GetFileFromNum(set);
    const char* name = ZETV4CSTableDefinition::GetNameFromNum(set);
    const char* type = TypeName(ZETV4CSTableDefinition::GetTypeFromNum(set));
    const char* base = BaseName(ZETV4CSTableDefinition::GetBaseFromNum(set));
    const int partner = ZETV4CSTableDefinition::GetSBCSFromNum(set);
    const std::string where = WhereTableIs(set, file);
    std::string aliases;
    for (const char* alias : AliasesOf(set)) aliases += (aliases.empty() ? "" : tsv ? "," : ", ") + std::string(alias);
    if (tsv) {
      std::printf("%d\t%s\t%s\t%s\t%d\t%s\t%s\t%s\n", set, name, type, base, partner, file ? file : "", where.c_str(),
                  aliases.c_str());
      continue;
    }
    std::printf("%4d  %-14s %-6s %-6s %7d  %-9s %s\n", set, name, type, base, partner, file ? file : "-", where.c_str());
    if (!aliases.empty()) std::printf("      also: %s\n", aliases.c_str());
  }
  return FinishStandardOutput();
}

}  // namespace v4conv
