// Choosing a legacy set and loading its tables, with the library's word on
// why a table did not load.
#include "LegacySet.h"

#include <string>
#include <vector>

#include "SetNames.h"
#include "Suggestions.h"
#include "ZETV4CSFileDefinition.h"
#include "ZETV4DataAdminEntries.h"
#include "ZETV4CSTableDefinition.h"
#include "catalogue/ZETV4Codes.h"
#include "tables/ZETV4CSLegacySet.h"
#include "tables/ZETV4CSLoadedTables.h"

namespace v4conv {

// The added set is tested before the number because its number is 0 too, and testing the number
// first would describe it as a plain table file.
std::string LegacySet::Describe() const {
  if (added != nullptr) return std::string(added->names[0]) + " (v4conv's table file " + file + ")";
  if (number == 0) return "table file " + file;
  std::string text = "set " + std::to_string(number) + " (" + ZETV4CSTableDefinition::GetNameFromNum(number) + ")";
  if (resolved != number) {
    text += ", which stands for set " + std::to_string(resolved) + " (" +
            ZETV4CSTableDefinition::GetNameFromNum(resolved) + ")";
  }
  return text;
}

namespace {

// The table files of the catalogued sets, for a guess at a mistyped one.
std::vector<std::string> CataloguedSetFiles() {
  std::vector<std::string> files;
  // Numbers without a catalogued set and sets without a file are skipped, so the list holds only
  // names that can be suggested.
  for (int number = 1; number <= 335; ++number) {
    if (!ZETV4CSTableDefinition::IsAvailable(number)) continue;
    const char* file = ZETV4CSTableDefinition::GetFileFromNum(number);
    if (file != nullptr) files.push_back(file);
  }
  return files;
}

}  // namespace

// Only records the choice; no table is loaded here. Each way of choosing writes just its own
// fields and relies on the others still having their defaults, so the caller passes a fresh
// LegacySet.
bool ChooseLegacySet(const ParsedOptions& options, LegacySet& set, std::string& error) {
  const auto bySet = options.values.find("--set");
  const auto byFile = options.values.find("--file");
  // The two sides are equal both when neither option is given (true, true) and when both are
  // (false, false), so one test refuses both cases.
  if ((bySet == options.values.end()) == (byFile == options.values.end())) {
    error = "give exactly one of --set N|NAME and --file NAME ('v4conv sets' lists them)";
    return false;
  }
  if (byFile != options.values.end()) {
    const int row = ZETV4CSFileDefinition::IsAvailable(byFile->second.c_str());
    if (row == 0) {
      error = "unknown table file '" + byFile->second + "'" + DidYouMean(byFile->second, CataloguedSetFiles()) +
              " ('v4conv sets' lists the catalogued files)";
      return false;
    }
    // The number stays 0 here, which later makes LoadForward load by file name and LoadInverse
    // refuse the set.
    set.file = byFile->second;
    set.type = ZETV4CSFileDefinition::GetTypeFromFile(row);
    set.base = ZETV4CSFileDefinition::GetBaseFromFile(row);
    return true;
  }
  ZETV4CSLegacySet resolved;
  const int number = SetFromName(bySet->second);
  // Added sets are looked up only when the name gives no catalogued number, so a catalogued set
  // wins over an added one of the same name.
  if (number == 0) {
    if (const AddedSet* added = AddedSetNamed(bySet->second)) {
      set.added = added;
      set.file = added->file;
      set.type = added->type;
      set.base = added->base;
      return true;
    }
  }
  if (number == 0 || !ResolveLegacySet(number, &resolved)) {
    error = UnknownSetMessage(bySet->second);
    return false;
  }
  set.number = resolved.number;
  set.resolved = resolved.national;
  set.type = resolved.type;
  set.base = resolved.base;
  // A set without a table file is a valid choice that cannot be loaded.
  if (resolved.file && (set.type == zetv4::kSingleByteType || set.type == zetv4::kDoubleByteType)) {
    set.file = resolved.file;
  }
  return true;
}

namespace {

bool HasTableFile(const LegacySet& set, std::string& error) {
  if (!set.file.empty()) return true;
  error = set.Describe() + " has no table file to convert with";
  return false;
}

// ": CPIA932 not found in ZETReffilesPath: /a;/b", the library's own word on
// why the calling thread's last load failed.
std::string WhyNotLoaded() {
  // The first call only asks for the length. For a length of 5 the buffer gets 6 bytes, to leave
  // room for the terminator, and is then cut back to 5. With no problem recorded the result is
  // empty and the caller's message simply ends earlier.
  const int length = ZETV4LastTableProblem(nullptr, 0);
  if (length <= 0) return "";
  std::string text(static_cast<size_t>(length) + 1, '\0');
  ZETV4LastTableProblem(&text[0], length + 1);
  text.resize(static_cast<size_t>(length));
  return ": " + text;
}

}  // namespace

// The set's table fields change only after the load succeeded, so a failure leaves them as they
// were. The set keeps plain pointers into the loaded table and never frees it.
bool LoadForward(LegacySet& set, std::string& error) {
  if (!HasTableFile(set, error)) return false;
  const zetv4::LoadedTable* table = nullptr;
  if (set.added != nullptr) {
    std::string why;
    table = LoadAddedForward(*set.added, why);
    if (table == nullptr) error = "cannot load the table of " + set.Describe() + ": " + why;
  } else {
    table = set.number != 0 ? LoadForwardOfSet(set.number) : LoadForwardOfFile(set.file.c_str());
    // The reason belongs to the thread's last failed load, so it is fetched at once, before
    // another load can replace it. Added sets give theirs through why instead.
    if (table == nullptr) error = "cannot load the table of " + set.Describe() + WhyNotLoaded();
  }
  if (table == nullptr) return false;
  set.forwardTable = table;
  set.forward = table->forward;
  set.decoder = table->Decoder(zetv4::Restriction::None);
  return true;
}

bool LoadInverse(LegacySet& set, std::string& error) {
  // This comes before HasTableFile because a set chosen by file does have a file name and would
  // pass that test, then reach LoadInverseOfSet with number 0.
  if (set.number == 0 && set.added == nullptr) {
    error = "encode needs a set (--set N|NAME), not a table file";
    return false;
  }
  if (!HasTableFile(set, error)) return false;
  const zetv4::LoadedTable* table = nullptr;
  if (set.added != nullptr) {
    std::string why;
    table = LoadAddedInverse(*set.added, why);
    if (table == nullptr) error = "cannot load the table of " + set.Describe() + ": " + why;
  } else {
    table = LoadInverseOfSet(set.number);
    if (table == nullptr) error = "cannot load the table of " + set.Describe() + WhyNotLoaded();
  }
  if (table == nullptr) return false;
  set.inverseTable = table;
  // Holds and IsDoubleWidth index this pointer without a null check, so they may be called only
  // after this function has returned true.
  set.inverse = table->inverse;
  set.encoder = table->Encoder(false);
  return true;
}

}  // namespace v4conv
