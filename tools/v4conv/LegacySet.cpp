// Choosing a legacy set and loading its tables, with messages that name the
// table files looked for.
#include "LegacySet.h"

#include <vector>

#include "TableFileLocation.h"
#include "ZETV4CSFileDefinition.h"
#include "ZETV4CSInterop.h"
#include "ZETV4CSTableDefinition.h"
#include "tables/ZETV4CSTableFile.h"
#include "tables/ZETV4CSTransTableCache.h"

namespace v4conv {

std::string LegacySet::Describe() const {
  if (number == 0) return "table file " + file;
  std::string text = "set " + std::to_string(number) + " (" + ZETV4CSTableDefinition::GetNameFromNum(number) + ")";
  if (resolved != number) {
    text += ", which stands for set " + std::to_string(resolved) + " (" +
            ZETV4CSTableDefinition::GetNameFromNum(resolved) + ")";
  }
  return text;
}

bool ChooseLegacySet(const ParsedOptions& options, LegacySet& set, std::string& error) {
  const auto bySet = options.values.find("--set");
  const auto byFile = options.values.find("--file");
  if ((bySet == options.values.end()) == (byFile == options.values.end())) {
    error = "give exactly one of --set N and --file NAME ('v4conv sets' lists them)";
    return false;
  }
  if (byFile != options.values.end()) {
    const int row = ZETV4CSFileDefinition::IsAvailable(byFile->second.c_str());
    if (row == 0) {
      error = "unknown table file '" + byFile->second + "' ('v4conv sets' lists the catalogued files)";
      return false;
    }
    set.file = byFile->second;
    set.type = ZETV4CSFileDefinition::GetTypeFromFile(row);
    set.base = ZETV4CSFileDefinition::GetBaseFromFile(row);
    return true;
  }
  long long number = 0;
  if (!ParseInteger(bySet->second, 1, 335, number) || !ZETV4CSTableDefinition::IsAvailable(static_cast<int>(number))) {
    error = "unknown set '" + bySet->second + "' ('v4conv sets' lists the catalogued sets)";
    return false;
  }
  set.number = static_cast<int>(number);
  set.resolved = ZETV4CSInterop::GetPVV4CS(set.number);
  const char* file = ZETV4CSTableDefinition::GetFileFromNum(set.resolved);
  set.type = ZETV4CSTableDefinition::GetTypeFromNum(set.resolved);
  set.base = ZETV4CSTableDefinition::GetBaseFromNum(set.resolved);
  // A set without a table file is a valid choice that cannot be loaded.
  if (file && (set.type == 1 || set.type == 2)) set.file = file;
  return true;
}

namespace {

// Whether the table file that the search found reads as a code-page table file.
bool ReadsAsTableFile(const std::string& file) {
  std::vector<unsigned short> scratch(ZETV4CS_DBCS_CODES);
  return ReadTransTableFile(file.c_str(), ZETV4CS_DBCS_CODES, scratch.data()) != 0;
}

// "CPIA932 was looked for as a, b, c" for each file the set needs.
std::string LookedFor(const LegacySet& set) {
  std::string text;
  std::string files[2] = {set.file, ""};
  if (set.number != 0 && set.type == 2) {
    const char* partner =
        ZETV4CSTableDefinition::GetFileFromNum(ZETV4CSInterop::GetPVV4CS(ZETV4CSTableDefinition::GetSBCSFromNum(set.resolved)));
    if (partner) files[1] = partner;
  }
  for (const std::string& file : files) {
    if (file.empty()) continue;
    const TableFileSearch search = LocateTableFile(file);
    text += "; " + file + (search.found.empty() ? " not found" : " found at " + search.found);
    if (!search.found.empty() && !ReadsAsTableFile(file))
      text += ", but it cannot be read as a code-page table file";
    if (search.found.empty()) {
      text += search.tried.empty() ? " (ZETReffilesPath names no directory)" : ", looked for as";
      for (const std::string& tried : search.tried) text += " " + tried;
    }
  }
  if (set.number != 0 && set.type == 2 && files[1].empty()) text += "; the set has no single-byte partner";
  return text;
}

}  // namespace

namespace {

bool HasTableFile(const LegacySet& set, std::string& error) {
  if (!set.file.empty()) return true;
  error = set.Describe() + " has no table file to convert with";
  return false;
}

}  // namespace

bool LoadForward(LegacySet& set, std::string& error) {
  if (!HasTableFile(set, error)) return false;
  unsigned short* table = nullptr;
  int size = 0, rank = -1;
  const int loaded = set.number != 0 ? LoadTransTable(set.resolved, &table, &size, &rank)
                                     : LoadTransTableFromFile(set.file.c_str(), &table, &size, &rank);
  if (!loaded || !table) {
    error = "cannot load the table of " + set.Describe() + LookedFor(set);
    return false;
  }
  set.forward = table;
  return true;
}

bool LoadInverse(LegacySet& set, std::string& error) {
  if (set.number == 0) {
    error = "encode needs a set number (--set N)";
    return false;
  }
  if (!HasTableFile(set, error)) return false;
  unsigned char* table = nullptr;
  int size = 0, rank = -1;
  if (!LoadTransTableInvers(set.resolved, &table, &size, &rank) || !table) {
    error = "cannot load the table of " + set.Describe() + LookedFor(set);
    return false;
  }
  set.inverse = table;
  return true;
}

}  // namespace v4conv
