// First loads of every shipped table file, forward (by file name) and
// inverse (by the first set number that uses the file, its single-byte
// partner's file merged in), with the translation-table cache emptied before
// each; and loads that find their table cached.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BenchCases.h"
#include "BenchLibrarySetup.h"
#include "ZETV4CSFileDefinition.h"
#include "ZETV4CSInterop.h"
#include "ZETV4CSTableDefinition.h"
#include "tables/ZETV4CSTransTableCache.h"

namespace {

// Joined at compile time from the source folder, so the benchmark finds the files whatever its
// working directory, as long as that path is absolute and still exists.
const char kTableFolder[] = ZETV4_SOURCE_DIR "/reffiles/NLS/codepage";
const char kTableSuffix[] = ".codepage";

// A type of 0 means that the file catalogue has no entry for the name.
struct ShippedFile {
  std::string name;  // base name, e.g. CPIE930
  long long bytes;
  int type;          // 1 single-byte, 2 double-byte
  int set;           // first set number whose table file it is, 0 when none
};

// Returns an empty list when the folder cannot be opened, in which case no first-load cases are
// registered.
std::vector<ShippedFile> ShippedFiles() {
  std::vector<ShippedFile> files;
  DIR* folder = opendir(kTableFolder);
  if (folder == nullptr) return files;
  const std::string suffix = kTableSuffix;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    // The length test comes first so that the subtraction cannot wrap around; it also rejects a
    // bare suffix. CPIE930.codepage has 16 characters and the suffix 9, so the comparison starts
    // at 7.
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    // The zeros for size, type and set stand unless the lookups below find something.
    ShippedFile file{name.substr(0, name.size() - suffix.size()), 0, 0, 0};
    struct stat status;
    if (stat((std::string(kTableFolder) + "/" + name).c_str(), &status) == 0) file.bytes = status.st_size;
    // Row 0 is the answer for a name outside the catalogue, so its type is not looked up.
    const int row = ZETV4CSFileDefinition::IsAvailable(file.name.c_str());
    file.type = row != 0 ? ZETV4CSFileDefinition::GetTypeFromFile(row) : 0;
    // Tries sets 1 to 335 and stops at the first match, because a nonzero set ends the loop.
    // Numbers without a file name are passed over.
    for (int set = 1; set < 336 && file.set == 0; ++set) {
      const char* setFile = ZETV4CSTableDefinition::GetFileFromNum(set);
      if (setFile != nullptr && file.name == setFile) file.set = set;
    }
    files.push_back(file);
  }
  closedir(folder);
  // Directory order is unspecified; sorting by name gives the cases a repeatable order.
  std::sort(files.begin(), files.end(), [](const ShippedFile& a, const ShippedFile& b) { return a.name < b.name; });
  return files;
}

// Called only after successful loads, so skipped cases carry no counters.
void Describe(benchmark::State& state, const ShippedFile& file) {
  state.counters["file_bytes"] = static_cast<double>(file.bytes);
  state.counters["double_byte"] = file.type == 2 ? 1 : 0;
}

void FirstForward(benchmark::State& state, ShippedFile file) {
  UseShippedTableFiles();
  if (file.type == 0) return state.SkipWithError("not in the file catalogue");
  // Collects the outcome of all iterations: one load that returns 0 makes it 0 for good, and the
  // loop needs no early exit.
  int loaded = 1;
  for (auto _ : state) {
    state.PauseTiming();
    // Without this, each iteration after the first would find the table cached. Stopping the clock
    // keeps the emptying out of the result.
    ResetTransTableCache();
    state.ResumeTiming();
    unsigned short* table = nullptr;
    int size = 0, rank = -1;
    loaded &= LoadTransTableFromFile(file.name.c_str(), &table, &size, &rank);
    benchmark::DoNotOptimize(table);
  }
  // Leaves an empty cache behind, also when the case is about to be reported as failed.
  ResetTransTableCache();
  if (!loaded) return state.SkipWithError("the file did not load");
  Describe(state, file);
}

void FirstInverse(benchmark::State& state, ShippedFile file) {
  UseShippedTableFiles();
  // The inverse load takes a set number, so a file that belongs to no set cannot be measured this
  // way.
  if (file.set == 0) return state.SkipWithError("no set uses this file");
  int loaded = 1;
  for (auto _ : state) {
    state.PauseTiming();
    ResetTransTableCache();
    state.ResumeTiming();
    unsigned char* table = nullptr;
    int size = 0, rank = -1;
    // Given the set rather than the file name, because the partner's table to be merged in depends
    // on the set.
    loaded &= LoadTransTableInvers(file.set, &table, &size, &rank);
    benchmark::DoNotOptimize(table);
  }
  ResetTransTableCache();
  if (!loaded) return state.SkipWithError("the file did not load");
  Describe(state, file);
  // Read from the inside out: the double-byte set gives its single-byte partner, that number is
  // mapped to a V4 set, and the set gives the file name. Single-byte files have no partner to
  // name.
  const char* partner = file.type == 2 ? ZETV4CSTableDefinition::GetFileFromNum(ZETV4CSInterop::GetPVV4CS(
                                             ZETV4CSTableDefinition::GetSBCSFromNum(file.set)))
                                       : nullptr;
  // A missing partner is simply left out, so a single-byte file of set 20 is labelled "set 20".
  state.SetLabel("set " + std::to_string(file.set) + (partner != nullptr ? std::string(" with ") + partner : ""));
}

// A load that finds its slot: a search of the cache by file name and, for a
// double-byte set, the check of its partner.
template <bool inverse>
void Cached(benchmark::State& state, int set) {
  UseShippedTableFiles();
  // Starts from an empty cache so that the slots are filled in the same order, whatever case ran
  // before.
  ResetTransTableCache();
  unsigned short* forward = nullptr;
  unsigned char* inverseTable = nullptr;
  int size = 0, rank = -1;
  // Fill the cache with the other files first: the search passes their slots.
  for (const ShippedFile& file : ShippedFiles())
    if (file.type != 0) LoadTransTableFromFile(file.name.c_str(), &forward, &size, &rank);
  // Loads the wanted table once before timing, so the loop measures only hits. The inverse case
  // depends on this, since the filling above loads forward tables only.
  int loaded = inverse ? LoadTransTableInvers(set, &inverseTable, &size, &rank)
                       : LoadTransTable(set, &forward, &size, &rank);
  // The clock is never paused here, because a load that finds its table leaves nothing to restore.
  for (auto _ : state) {
    // The direction is a template argument, known at compile time, so the choice needs no test
    // inside the timed loop.
    loaded &= inverse ? LoadTransTableInvers(set, &inverseTable, &size, &rank)
                      : LoadTransTable(set, &forward, &size, &rank);
    benchmark::DoNotOptimize(forward);
    benchmark::DoNotOptimize(inverseTable);
  }
  ResetTransTableCache();
  if (!loaded) return state.SkipWithError("the table did not load");
}

void RegisterCases() {
  // The folder is read at registration. Files that lack a catalogue entry or a set are registered
  // too, and then report why they were skipped.
  for (const ShippedFile& file : ShippedFiles()) {
    RegisterCase(CaseName("LoadFirst", file.name, "forward", kOurs),
                 [file](benchmark::State& state) { FirstForward(state, file); })
        ->Unit(benchmark::kMillisecond);
    RegisterCase(CaseName("LoadFirst", file.name, "inverse", kOurs),
                 [file](benchmark::State& state) { FirstInverse(state, file); })
        ->Unit(benchmark::kMillisecond);
  }
  const struct {
    const char* label;
    int set;
  } cachedSets[] = {{"EBCDIC-PV-US", 20}, {"IBM-930", 47}, {"IBM-932", 33}};
  for (const auto& cached : cachedSets) {
    // Copied because the lambda runs after this function has returned, when the local array no
    // longer exists.
    const int set = cached.set;
    // Shown in nanoseconds because a hit only searches the cache, while first loads read files and
    // are shown in milliseconds.
    RegisterCase(CaseName("LoadCached", cached.label, "forward", kOurs),
                 [set](benchmark::State& state) { Cached<false>(state, set); })
        ->Unit(benchmark::kNanosecond);
    RegisterCase(CaseName("LoadCached", cached.label, "inverse", kOurs),
                 [set](benchmark::State& state) { Cached<true>(state, set); })
        ->Unit(benchmark::kNanosecond);
  }
}

}  // namespace

ZETV4_BENCHMARK_MAIN(RegisterCases)
