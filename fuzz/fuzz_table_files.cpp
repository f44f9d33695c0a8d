// Code-page table files of arbitrary contents: the forward and the inverse
// readers on an open file, and the loaders of the translation-table cache
// with the conversions that then run on what they loaded.
//
// Input: the file's bytes, then (taken from the end) the choices below. The
// file is written to a private reference directory before every run.
//
// Properties: no access outside the tables (each allocated to its exact
// size), every handle closed again, results 0 or 1, a reader never writes
// past the size it was given, and a failed load leaves no slot behind.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ZETFoundation.h"
#include "ZETV4CSInstance.h"

using namespace zetv4fuzz;

namespace {

std::filesystem::path gCodepageFolder;

void WriteTableFile(const std::string& name, const std::string& text) {
  std::ofstream(gCodepageFolder / (name + ".codepage"), std::ios::binary | std::ios::trunc) << text;
}

void RemoveTableFile(const std::string& name) {
  std::error_code ignored;
  std::filesystem::remove(gCodepageFolder / (name + ".codepage"), ignored);
}

// Forward sizes and inverse counts a caller may pass, the real ones first.
const int kForwardSizes[] = {256, 65536, 1, 16};
const int kInverseCounts[] = {65536, 256, 1, 3};

void FuzzForwardReader(const std::string& text, int size) {
  WriteTableFile("FUZZ", text);
  ExactBuffer exact(static_cast<size_t>(size) * sizeof(unsigned short));
  unsigned short* table = reinterpret_cast<unsigned short*>(exact.data());
  for (int code = 0; code < size; ++code) table[code] = 0x005F;
  unsigned int handle = 0;
  FUZZ_CHECK(OpenTableFile("FUZZ", &handle) == 1);
  const int read = ReadTransTable(&handle, size, table);
  FUZZ_CHECK(read == 0 || read == 1);
  ZETFClose(handle);
}

void FuzzInverseReader(const std::string& text, int count) {
  WriteTableFile("FUZZ", text);
  ExactBuffer table(2 * ZETV4CS_INVERSE_ENTRIES);
  std::memset(table.data(), 0xFF, table.size());
  unsigned int handle = 0;
  FUZZ_CHECK(OpenTableFile("FUZZ", &handle) == 1);
  const int read = ReadTransTableInvers(&handle, count, reinterpret_cast<unsigned char*>(table.data()));
  FUZZ_CHECK(read == 0 || read == 1);
  ZETFClose(handle);

  // The line reader hands back at most count lines in an array of count, and
  // takes no line the inverse reader refuses (it refuses more: codes that do
  // not fit a table of count entries).
  ExactBuffer lines(sizeof(ZETV4CSTableLine) * static_cast<size_t>(count));
  int lineCount = -1;
  const int listed =
      ReadTableLinesFile("FUZZ", count, reinterpret_cast<ZETV4CSTableLine*>(lines.data()), &lineCount);
  FUZZ_CHECK(listed == 0 || read == 1);
  FUZZ_CHECK(lineCount >= 0 && lineCount <= count);
}

// Fields through the tables just loaded, both ways, with output buffers of
// exactly the size the conversion may write.
void ConvertThrough(int set, FuzzedDataProvider& input) {
  UseSession(input.ConsumeIntegralInRange<size_t>(0, SessionCodePages().size() - 1));
  std::string field = input.ConsumeBytesAsString(input.ConsumeIntegralInRange<size_t>(1, 24));
  if (field.empty()) field = "A";
  const int length = static_cast<int>(field.size());
  ExactBuffer text(field.data(), field.size());
  ExactBuffer out(field.size() + 1);
  char* outPointer = out.data();
  const int toSession = ZETV4CSInstance::ConvertV4TextToV5Text(set, text.data(), length, outPointer, length);
  const int toLegacy = ZETV4CSInstance::ConvertV5TextToV4Text(set, text.data(), length, outPointer, length);
  FUZZ_CHECK(toSession == 0 || toSession == 1);
  FUZZ_CHECK(toLegacy == 0 || toLegacy == 1);
  FUZZ_CHECK(outPointer == out.data());
}

void CheckCacheConsistent() {
  const TransTableCache& cache = ZETV4CSTransTableCacheState;
  FUZZ_CHECK(cache.count >= 0 && cache.count <= ZETV4CS_CACHE_SLOTS);
  for (int rank = 0; rank < cache.count; ++rank) {
    const TransTableCacheEntry& slot = cache.slots[rank];
    FUZZ_CHECK(slot.file != nullptr);
    const TransTableVersion* forward = slot.halves[kForwardHalf].newest.load();
    const TransTableVersion* inverse = slot.halves[kInverseHalf].newest.load();
    FUZZ_CHECK(forward != nullptr || inverse != nullptr);
    FUZZ_CHECK(forward == nullptr || forward->size == 256 || forward->size == 65536);
    FUZZ_CHECK(inverse == nullptr || inverse->size == 65536);
  }
}

// Single-byte set 5 (CPPAUS) read from the input.
void FuzzSingleByteLoads(const std::string& text, FuzzedDataProvider& input) {
  WriteTableFile("CPPAUS", text);
  unsigned short* forward = nullptr;
  unsigned char* inverse = nullptr;
  int size = 0;
  int rank = 0;
  const bool inverseFirst = input.ConsumeBool();
  if (inverseFirst) LoadTransTableInvers(5, &inverse, &size, &rank);
  const int loaded = LoadTransTable(5, &forward, &size, &rank);
  if (loaded) FUZZ_CHECK(forward != nullptr && size == 256 && rank >= 0);
  else FUZZ_CHECK(forward == nullptr);
  if (!inverseFirst) LoadTransTableInvers(5, &inverse, &size, &rank);
  CheckCacheConsistent();
  ConvertThrough(5, input);
}

// Double-byte set 33 (CPIA932 with partner CPIA932S) and set 12 (partner
// CPPAUS under the default code page), one or both files from the input.
void FuzzDoubleByteLoads(const std::string& text, FuzzedDataProvider& input) {
  const int which = input.ConsumeIntegralInRange<int>(0, 2);
  WriteTableFile("CPIA932", which != 1 ? text : "*START CP*\n\n\n0x8140 0x3000\n0x815F 0xFF3F\n*END CP*\n");
  WriteTableFile("CPIA932S", which != 0 ? text : "*START CP*\n\n\n0x41 0x41\n0x5F 0x5F\n0x20 0x20\n*END CP*\n");
  WriteTableFile("CPPAUS", text);
  unsigned short* forward = nullptr;
  unsigned char* inverse = nullptr;
  int size = 0;
  int rank = 0;
  for (int step = input.ConsumeIntegralInRange<int>(1, 4); step > 0; --step) {
    switch (input.ConsumeIntegralInRange<int>(0, 4)) {
      case 0:
        if (LoadTransTable(33, &forward, &size, &rank)) FUZZ_CHECK(forward != nullptr && size == 65536);
        break;
      case 1:
        LoadTransTableInvers(33, &inverse, &size, &rank);
        break;
      case 2:
        LoadTransTable(12, &forward, &size, &rank);
        break;
      case 3:
        LoadTransTableInvers(12, &inverse, &size, &rank);
        break;
      default:
        LoadTransTableFromFile("CPIA932", &forward, &size, &rank);
        break;
    }
    CheckCacheConsistent();
  }
  ConvertThrough(input.ConsumeBool() ? 33 : 12, input);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* base = getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && base[0] != '\0' ? base : "/tmp") + "/zetv4-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) abort();
  gCodepageFolder = std::filesystem::path(pattern) / "NLS" / "codepage";
  std::filesystem::create_directories(gCodepageFolder);
  setenv("ZETReffilesPath", pattern.c_str(), 1);
  // The directory goes when the fuzzer exits.
  static struct Cleanup {
    std::string root;
    ~Cleanup() {
      std::error_code ignored;
      std::filesystem::remove_all(root, ignored);
    }
  } cleanup{pattern};
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetLibraryState();
  FuzzedDataProvider input(data, size);
  const int scenario = input.ConsumeIntegralInRange<int>(0, 3);
  const int sizeChoice = input.ConsumeIntegralInRange<int>(0, 3);
  // The rest, less a few bytes of choices for the loaders, is the file.
  const size_t choiceBytes = scenario >= 2 && input.remaining_bytes() > 8 ? 8 : 0;
  std::string text = input.ConsumeBytesAsString(input.remaining_bytes() - choiceBytes);
  switch (scenario) {
    case 0:
      FuzzForwardReader(text, kForwardSizes[sizeChoice]);
      break;
    case 1:
      FuzzInverseReader(text, kInverseCounts[sizeChoice]);
      break;
    case 2:
      FuzzSingleByteLoads(text, input);
      break;
    default:
      FuzzDoubleByteLoads(text, input);
      break;
  }
  FUZZ_CHECK(zethost::OpenFileCount() == 0);
  RemoveTableFile("FUZZ");
  return 0;
}
