// Looking a set up by number, catalogue name or alias.
#include "SetNames.h"

#include <strings.h>

#include "AddedSets.h"
#include "CommandLine.h"
#include "Suggestions.h"
#include "ZETV4CSTableDefinition.h"

namespace v4conv {

namespace {

// Turns what a user types for a set into its number, and gathers the names for suggestions and
// listings. SetFromName tries the number, then the catalogue, then the alias rows, and the first
// match wins. It does not look at the added sets, so a caller that gets 0 has to try those itself,
// as RunSets does. EverySetName does include them, so UnknownSetMessage can suggest them too.
constexpr int kLastSet = 335;

bool SameName(const std::string& text, const char* name) { return name && strcasecmp(text.c_str(), name) == 0; }

}  // namespace

int SetFromName(const std::string& text) {
  long long number = 0;
  // Text taken as a number is settled here: an uncatalogued number gives 0 and is not tried as a
  // name. The alias 850 lies above kLastSet, outside the range passed.
  if (ParseInteger(text, 1, kLastSet, number)) {
    return ZETV4CSTableDefinition::IsAvailable(static_cast<int>(number)) ? static_cast<int>(number) : 0;
  }
  for (int set = 1; set <= kLastSet; ++set) {
    if (ZETV4CSTableDefinition::IsAvailable(set) && SameName(text, ZETV4CSTableDefinition::GetNameFromNum(set))) {
      return set;
    }
  }
  size_t count = 0;
  const SetAliasRow* rows = SetAliasRows(count);
  for (size_t row = 0; row < count; ++row) {
    // Goes over all ten slots; the unused ones are null, which SameName rejects.
    for (const char* name : rows[row].names) {
      if (SameName(text, name)) return rows[row].set;
    }
  }
  return 0;
}

std::vector<std::string> EverySetName() {
  std::vector<std::string> names;
  for (int set = 1; set <= kLastSet; ++set) {
    if (ZETV4CSTableDefinition::IsAvailable(set)) names.push_back(ZETV4CSTableDefinition::GetNameFromNum(set));
  }
  size_t count = 0;
  const SetAliasRow* rows = SetAliasRows(count);
  for (size_t row = 0; row < count; ++row) {
    for (const char* name : rows[row].names) {
      if (name) names.push_back(name);
    }
  }
  // Overwrites count, which from here on is the number of added sets.
  const AddedSet* added = AddedSets(count);
  for (size_t row = 0; row < count; ++row) {
    for (const char* name : added[row].names) {
      if (name) names.push_back(name);
    }
  }
  return names;
}

std::string UnknownSetMessage(const std::string& text) {
  return "unknown set '" + text + "'" + DidYouMean(text, EverySetName()) + " ('v4conv sets' lists the sets)";
}

std::vector<const char*> AliasesOf(int set) {
  std::vector<const char*> names;
  size_t count = 0;
  const SetAliasRow* rows = SetAliasRows(count);
  for (size_t row = 0; row < count; ++row) {
    if (rows[row].set != set) continue;
    for (const char* name : rows[row].names) {
      if (name) names.push_back(name);
    }
  }
  return names;
}

}  // namespace v4conv
