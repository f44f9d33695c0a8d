// v4conv sets: every catalogued character set and v4conv's own, or the one
// named, and where its table file is.
#include <cstdio>
#include <string>
#include <vector>

#include "AddedSets.h"
#include "CommandLine.h"
#include "Commands.h"
#include "SetNames.h"
#include "TableFileLocation.h"
#include "ZETV4CSInterop.h"
#include "ZETV4CSTableDefinition.h"

namespace v4conv {

namespace {

// Builds the listing in two stages: RunSets first collects ListedSet rows, then prints them as
// aligned columns or as tab-separated text. CataloguedSet fills a row from the catalogue and the
// alias table, OwnSet from an AddedSet, and Print treats both alike. Because printing starts only
// after the rows are collected, an unknown name ends in a usage error before any header is
// written.
const char kSetsHelp[] =
    "Usage: v4conv sets [--tsv] [NAME]\n"
    "\n"
    "Lists every catalogued legacy character set, or the one NAME names (a number,\n"
    "name or alias, as --set takes it): number, name, type, base coding,\n"
    "single-byte partner, table file, where along ZETReffilesPath that file is\n"
    "found, and the other names --set takes for it. The generic PV sets 1 and 2\n"
    "stand for the national set of the configured code page.\n"
    "\n"
    "After them come the sets v4conv carries beyond the catalogue (Windows-31J,\n"
    "more EBCDIC pages), with - as their number: --set takes their names, and\n"
    "their table files are v4conv's own, in the folder named.\n"
    "\n"
    "  --tsv   tab-separated columns under a header line, aliases separated by\n"
    "          commas, for scripts\n"
    "\n"
    "A set whose table file is not found converts nothing; decode and encode name\n"
    "the files they looked for.\n"
    "\n"
    "Examples:\n"
    "  v4conv sets\n"
    "  v4conv sets IBM930\n"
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
    // An empty search.found means that the search along the reference path had no hit.
    return search.found.empty() ? "not found" : search.found;
  }
  // Reached only without a table file: sets 1 and 2 are resolved to the national set they
  // currently stand for, which is shown by number and name.
  if (set == 1 || set == 2) {
    const int national = ZETV4CSInterop::GetPVV4CS(set);
    return "stands for set " + std::to_string(national) + " (" + ZETV4CSTableDefinition::GetNameFromNum(national) + ")";
  }
  return "no table file";
}

// What a line of the listing shows of one set.
struct ListedSet {
  std::string number;  // "-" for v4conv's own sets
  std::string name, type, base, file, where, note;
  int partner = 0;
  // Bare pointers, not copies: the texts in the alias and added-set tables must outlive the row.
  std::vector<const char*> aliases;
};

// What sets are easily taken for another, said under their line.
std::string NoteOf(int set) {
  if (set == 33) return "IBM-943: IBM's Shift-JIS, 0x1A 0x1C 0x7F rotated as IBM data has them (Windows text: cp932)";
  return "";
}

ListedSet CataloguedSet(int set) {
  ListedSet listed;
  const char* file = ZETV4CSTableDefinition::GetFileFromNum(set);
  listed.number = std::to_string(set);
  listed.name = ZETV4CSTableDefinition::GetNameFromNum(set);
  listed.type = TypeName(ZETV4CSTableDefinition::GetTypeFromNum(set));
  listed.base = BaseName(ZETV4CSTableDefinition::GetBaseFromNum(set));
  listed.partner = ZETV4CSTableDefinition::GetSBCSFromNum(set);
  // A missing file becomes an empty string here, while WhereTableIs gets the pointer itself, since
  // null is what sends it to the cases without a file.
  listed.file = file ? file : "";
  listed.where = WhereTableIs(set, file);
  listed.aliases = AliasesOf(set);
  listed.note = NoteOf(set);
  return listed;
}

// Leaves partner at its default 0, so an added set shows 0 in that column.
ListedSet OwnSet(const AddedSet& set) {
  ListedSet listed;
  listed.number = "-";
  listed.name = set.names[0];
  listed.type = TypeName(set.type);
  listed.base = BaseName(set.base);
  listed.file = set.file;
  const std::string path = AddedTablePath(set);
  // The path is shown even when the table is missing, so that the user sees where it was expected.
  listed.where = AddedTableExists(set) ? path : "not found (" + path + ")";
  // Slot 0 is already the row's name, so the aliases start at 1 and end at the first null or at
  // the end of the array.
  for (size_t i = 1; i < sizeof set.names / sizeof set.names[0] && set.names[i]; ++i) listed.aliases.push_back(set.names[i]);
  listed.note = set.title;
  return listed;
}

void Print(const ListedSet& set, bool tsv) {
  std::string aliases;
  // The separator goes before each alias except the first: set 23 gives "IBM273,IBM-273,cp273"
  // with tsv, and the same names parted by a comma and a space without it.
  for (const char* alias : set.aliases) aliases += (aliases.empty() ? "" : tsv ? "," : ", ") + std::string(alias);
  if (tsv) {
    // The eight fields must stay in the order of the header RunSets prints, as scripts pick
    // columns by position. A missing file stays an empty field here, not the "-" of the aligned
    // listing, and the note is left out.
    std::printf("%s\t%s\t%s\t%s\t%d\t%s\t%s\t%s\n", set.number.c_str(), set.name.c_str(), set.type.c_str(),
                set.base.c_str(), set.partner, set.file.c_str(), set.where.c_str(), aliases.c_str());
    return;
  }
  // The widths match those of the header line in RunSets; a longer value is not cut but pushes the
  // rest of its line to the right.
  std::printf("%4s  %-14s %-6s %-6s %7d  %-9s %s\n", set.number.c_str(), set.name.c_str(), set.type.c_str(),
              set.base.c_str(), set.partner, set.file.empty() ? "-" : set.file.c_str(), set.where.c_str());
  if (!set.note.empty()) std::printf("      %s\n", set.note.c_str());
  if (!aliases.empty()) std::printf("      also: %s\n", aliases.c_str());
}

}  // namespace

int RunSets(const std::vector<std::string>& arguments) {
  const ParsedOptions options = ParseOptions(arguments, {}, {"--tsv"}, 1);
  if (!options.error.empty()) return UsageError(options.error + " (see 'v4conv sets --help')");
  int status = 0;
  if (HelpOrVersion(options, kSetsHelp, status)) return status;
  const bool tsv = options.flags.count("--tsv") != 0;

  std::vector<ListedSet> listed;
  if (!options.positional.empty()) {
    const std::string& name = options.positional[0];
    const int set = SetFromName(name);
    if (set != 0) {
      listed.push_back(CataloguedSet(set));
    } else if (const AddedSet* added = AddedSetNamed(name)) {
      listed.push_back(OwnSet(*added));
    } else {
      return UsageError(UnknownSetMessage(name));
    }
  } else {
    // The bound equals kLastSet in SetNames.cpp, which is local to that file; change both
    // together, or the listing and the lookup would cover different sets.
    for (int set = 1; set <= 335; ++set) {
      if (ZETV4CSTableDefinition::IsAvailable(set)) listed.push_back(CataloguedSet(set));
    }
    size_t count = 0;
    const AddedSet* added = AddedSets(count);
    for (size_t row = 0; row < count; ++row) listed.push_back(OwnSet(added[row]));
  }

  if (tsv) {
    std::printf("set\tname\ttype\tbase\tpartner\tfile\tfound at\taliases\n");
  } else {
    // The reference path is printed only in the aligned form, so that with --tsv the header is the
    // first line a script reads.
    std::printf("reference path: %s\n", ReferencePath().c_str());
    std::printf("%4s  %-14s %-6s %-6s %7s  %-9s %s\n", "set", "name", "type", "base", "partner", "file", "found at");
  }
  for (const ListedSet& set : listed) Print(set, tsv);
  return FinishStandardOutput();
}

}  // namespace v4conv
