// Reading the added sets' table files: the library's reader of table lines
// on a file of v4conv's folder, and tables and codecs built from the lines
// as the library builds its own, kept for the run.
#include <strings.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "AddedSets.h"
#include "Commands.h"
#include "ZETFoundation.h"
#include "tables/ZETV4CSLoadedTables.h"
#include "tables/ZETV4CSTableFile.h"

namespace v4conv {

namespace {

// The tables read in this run, by file and half; kept until the program
// ends, as the library's cache keeps what it hands out.
struct FreeTable {
  void operator()(zetv4::LoadedTable* table) const { FreeTableOfLines(table); }
};
std::mutex addedMutex;
std::map<std::pair<std::string, bool>, std::unique_ptr<zetv4::LoadedTable, FreeTable>> addedTables;

const zetv4::LoadedTable* Load(const AddedSet& set, bool inverse, std::string& error) {
  std::lock_guard<std::mutex> lock(addedMutex);
  std::unique_ptr<zetv4::LoadedTable, FreeTable>& slot = addedTables[{set.file, inverse}];
  if (slot != nullptr) return slot.get();

  const std::string path = AddedTablePath(set);
  const int size = set.type == zetv4::kSingleByteType ? 256 : 65536;  // codes a table of the type holds
  std::vector<ZETV4CSTableLine> lines(static_cast<size_t>(size));
  int lineCount = 0;
  unsigned int handle = 0;
  ZETUnicodeString name(path.c_str());
  if (ZETFOpen(&name, "r", &handle) < 0) {
    if (handle != 0) ZETFClose(handle);
    error = "cannot open the table file " + path;
    return nullptr;
  }
  ZETV4CSTableFileDiagnosis why{};
  const int read = ReadTableLines(&handle, size, lines.data(), &lineCount, &why);
  ZETFClose(handle);
  if (!read) {
    error = "the table file " + path + " is refused: " + DescribeTableFileProblem(why.problem);
    if (why.line > 0) error += " (line " + std::to_string(why.line) + ")";
    return nullptr;
  }

  slot.reset(NewTableOfLines(inverse, set.type, set.base, set.structureOf, lines.data(), lineCount));
  if (slot == nullptr) error = "out of memory while loading " + path;
  return slot.get();
}

}  // namespace

const AddedSet* AddedSetNamed(const std::string& text) {
  size_t count = 0;
  const AddedSet* sets = AddedSets(count);
  for (size_t row = 0; row < count; ++row) {
    for (const char* name : sets[row].names) {
      if (name != nullptr && strcasecmp(text.c_str(), name) == 0) return &sets[row];
    }
  }
  return nullptr;
}

std::string AddedTablesDirectory() { return ShippedFolder("reffiles-v4conv"); }

std::string AddedTablePath(const AddedSet& set) {
#ifdef _WIN32
  const char separator = '\\';
#else
  const char separator = '/';
#endif
  return AddedTablesDirectory() + separator + "NLS" + separator + "codepage" + separator + set.file + ".codepage";
}

bool AddedTableExists(const AddedSet& set) {
  unsigned int handle = 0;
  ZETUnicodeString name(AddedTablePath(set).c_str());
  const bool opened = ZETFOpen(&name, "r", &handle) >= 0;
  if (handle != 0) ZETFClose(handle);
  return opened;
}

const zetv4::LoadedTable* LoadAddedForward(const AddedSet& set, std::string& error) { return Load(set, false, error); }
const zetv4::LoadedTable* LoadAddedInverse(const AddedSet& set, std::string& error) { return Load(set, true, error); }

}  // namespace v4conv
