// Choosing a legacy set and loading its tables, with messages that name the
// table files looked for and say why one was refused.
#include "LegacySet.h"

#include "SetNames.h"
#include "TableFileLocation.h"
#include "ZETV4CSFileDefinition.h"
#include "ZETV4CSTableDefinition.h"
#include "catalogue/ZETV4Codes.h"
#include "engine/ZETV4CSCodecsOfSets.h"
#include "tables/ZETV4CSLegacySet.h"
#include "tables/ZETV4CSTableFile.h"
#include "tables/ZETV4CSTransTableCache.h"

namespace v4conv {

// Number 0 marks a choice made by file, so only the file name is given. Otherwise the text has the
// number and its catalogue name, and adds the set that replaced it when the two numbers differ.
// The loaders below build their error messages on this.
std::string LegacySet::Describe() const {
  if (number == 0) return "table file " + file;
  std::string text = "set " + std::to_string(number) + " (" + ZETV4CSTableDefinition::GetNameFromNum(number) + ")";
  if (resolved != number) {
    text += ", which stands for set " + std::to_string(resolved) + " (" +
            ZETV4CSTableDefinition::GetNameFromNum(resolved) + ")";
  }
  return text;
}

// Fills in only the description of the set; no table is read until LoadForward or LoadInverse is
// called. Every refusal returns before the first assignment to set, so a failed choice leaves it
// as it was.
bool ChooseLegacySet(const ParsedOptions& options, LegacySet& set, std::string& error) {
  const auto bySet = options.values.find("--set");
  const auto byFile = options.values.find("--file");
  // The two "absent" tests are equal when both options are given or neither is. Past this check
  // exactly one iterator can be dereferenced, which the code below relies on.
  if ((bySet == options.values.end()) == (byFile == options.values.end())) {
    error = "give exactly one of --set N|NAME and --file NAME ('v4conv sets' lists them)";
    return false;
  }
  if (byFile != options.values.end()) {
    const int row = ZETV4CSFileDefinition::IsAvailable(byFile->second.c_str());
    if (row == 0) {
      error = "unknown table file '" + byFile->second + "' ('v4conv sets' lists the catalogued files)";
      return false;
    }
    // The number stays 0 here, which later makes LoadForward load by file name and LoadInverse
    // refuse.
    set.file = byFile->second;
    set.type = ZETV4CSFileDefinition::GetTypeFromFile(row);
    set.base = ZETV4CSFileDefinition::GetBaseFromFile(row);
    return true;
  }
  ZETV4CSLegacySet resolved;
  const int number = SetFromName(bySet->second);
  if (number == 0 || !ResolveLegacySet(number, &resolved)) {
    error = "unknown set '" + bySet->second + "' ('v4conv sets' lists the catalogued sets)";
    return false;
  }
  // Both numbers are kept: messages name the one asked for, while the tables are loaded by the
  // resolved one.
  set.number = resolved.number;
  set.resolved = resolved.national;
  set.type = resolved.type;
  set.base = resolved.base;
  // A set without a table file is a valid choice that cannot be loaded.
  if (resolved.file && (set.type == zetv4::kSingleByteType || set.type == zetv4::kDoubleByteType)) {
    set.file = resolved.file;
  }
  // The loaders never pass this name on; it only lets LookedFor report on the partner's file after
  // a failed load.
  if (set.type == zetv4::kDoubleByteType && resolved.partnerFile) set.partnerFile = resolved.partnerFile;
  // Such a set is loaded by file name instead of by number. With no file the flag stays false, and
  // HasTableFile refuses the set first.
  set.ownFileOnly = set.type == zetv4::kDoubleByteType && resolved.partner == 0 && !set.file.empty();
  return true;
}

namespace {

bool HasTableFile(const LegacySet& set, std::string& error) {
  if (!set.file.empty()) return true;
  error = set.Describe() + " has no table file to convert with";
  return false;
}

// What became of one table file, read as a table of size entries.
std::string WhatBecameOf(const std::string& file, int size) {
  // Runs after a load has failed, searching for and diagnosing the file again only to explain the
  // failure.
  const TableFileSearch search = LocateTableFile(file);
  ZETV4CSTableFileDiagnosis diagnosis;
  DiagnoseTableFile(file.c_str(), size, &diagnosis);
  // The candidate is an index into the paths tried; when it is negative or past their end, the
  // path the search found is named instead.
  const bool named = diagnosis.candidate >= 0 && static_cast<size_t>(diagnosis.candidate) < search.tried.size();
  const std::string where = named ? search.tried[static_cast<size_t>(diagnosis.candidate)] : search.found;
  switch (diagnosis.problem) {
    // A readable file is reported too, since a double-byte set may have failed because of its
    // other file.
    case ZETV4CS_TABLE_FILE_READ:
      return file + " found at " + where;
    case ZETV4CS_TABLE_FILE_NOT_FOUND: {
      if (search.tried.empty()) return file + " not found (ZETReffilesPath names no directory)";
      std::string text = file + " not found, looked for as";
      for (const std::string& tried : search.tried) text += " " + tried;
      return text;
    }
    case ZETV4CS_TABLE_FILE_UNREADABLE:
      return file + " at " + where + " is unreadable (" + DescribeTableFileProblem(diagnosis.problem) + ")";
    default: {
      std::string text = file + " found at " + where + ", but it cannot be read as a code-page table file (";
      if (diagnosis.line > 0) text += "line " + std::to_string(diagnosis.line) + ": ";
      return text + DescribeTableFileProblem(diagnosis.problem) + ")";
    }
  }
}

// "; CPIA932 not found, looked for as a b c" for each file the set needs.
std::string LookedFor(const LegacySet& set) {
  std::string text = "; " + WhatBecameOf(set.file, set.type == zetv4::kDoubleByteType ? ZETV4CS_DBCS_CODES : 256);
  // A partner matters only when the load went by set number; a table chosen by file, or a set with
  // only its own file, gets one clause.
  if (set.number != 0 && set.type == zetv4::kDoubleByteType && !set.ownFileOnly) {
    text += set.partnerFile.empty() ? "; the set has no single-byte partner" : "; " + WhatBecameOf(set.partnerFile, 256);
  }
  return text;
}

// The inverse of a double-byte file alone, built from its lines as the cache
// builds a set's own inverse: a later line of a value wins.
bool LoadOwnInverse(LegacySet& set, unsigned char*& table) {
  std::unique_ptr<ZETV4CSTableLine[]> lines(new ZETV4CSTableLine[ZETV4CS_DBCS_CODES]);
  int count = 0;
  if (!ReadTableLinesFile(set.file.c_str(), ZETV4CS_DBCS_CODES, lines.get(), &count)) return false;
  // The set owns this array and table merely borrows it, so the inverse pointer is valid only as
  // long as ownInverse holds it.
  set.ownInverse.reset(NewInverseTableOf(lines.get(), count));
  table = set.ownInverse.get();
  return table != nullptr;
}

}  // namespace

bool LoadForward(LegacySet& set, std::string& error) {
  if (!HasTableFile(set, error)) return false;
  unsigned short* table = nullptr;
  int size = 0, rank = -1;
  const int loaded = set.number != 0 && !set.ownFileOnly ? LoadTransTable(set.resolved, &table, &size, &rank)
                                                         : LoadTransTableFromFile(set.file.c_str(), &table, &size, &rank);
  // A loader that reports success but leaves the pointer null counts as a failure too.
  if (!loaded || !table) {
    error = "cannot load the table of " + set.Describe() + LookedFor(set);
    return false;
  }
  set.forward = table;
  // The decoder may refer to set.classes, so it must not outlive the set.
  set.decoder = zetv4::DecodeCodecOf(table, set.type, set.base, set.file.c_str(), zetv4::Restriction::None, set.classes);
  return true;
}

bool LoadInverse(LegacySet& set, std::string& error) {
  if (set.number == 0) {
    error = "encode needs a set (--set N|NAME), not a table file";
    return false;
  }
  if (!HasTableFile(set, error)) return false;
  unsigned char* table = nullptr;
  int size = 0, rank = -1;
  const bool loaded = set.ownFileOnly ? LoadOwnInverse(set, table) : LoadTransTableInvers(set.resolved, &table, &size, &rank);
  if (!loaded || !table) {
    error = "cannot load the table of " + set.Describe() + LookedFor(set);
    return false;
  }
  // Holds and IsDoubleWidth read through this pointer, so they need a successful LoadInverse
  // first. Each unit has two bytes: for 0x0041 they are at 130 and 131, where 0xFF in both means
  // no code and a nonzero first byte otherwise means a double-byte code.
  set.inverse = table;
  set.encoder = zetv4::EncodeCodecOf(table, set.type, false);
  return true;
}

}  // namespace v4conv
