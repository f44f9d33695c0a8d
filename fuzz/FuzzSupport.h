// Shared pieces of the fuzz targets: the process state reset between inputs,
// the shipped table files, session and code-page choices, exact-size buffers
// (so that AddressSanitizer catches a single byte written past them) and a
// check that aborts with a message when a property fails.
#ifndef ZETV4FUZZSUPPORT_H
#define ZETV4FUZZSUPPORT_H

#include <fuzzer/FuzzedDataProvider.h>
#include <stdio.h>
#include <stdlib.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ZETHostControl.h"
#include "ZETV4CSInterop.h"
#include "ZETV4CSTableDefinition.h"
#include "engine/ZETV4CSInstanceAccess.h"
#include "modeldata/ZETV4ConversionContext.h"
#include "session/ZETV4CSSessionState.h"
#include "tables/ZETV4CSTableFile.h"
#include "tables/ZETV4CSTransTableCache.h"

namespace zetv4fuzz {

// A property that must hold for every input; a failure is a finding.
#define FUZZ_CHECK(condition)                                                              \
  do {                                                                                     \
    if (!(condition)) {                                                                    \
      fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition);     \
      abort();                                                                             \
    }                                                                                      \
  } while (0)

// A heap buffer of exactly size bytes (0 included): any access past its end
// is an AddressSanitizer report.
class ExactBuffer {
 public:
  explicit ExactBuffer(size_t size) : size_(size), bytes_(new char[size]) {}
  ExactBuffer(const void* content, size_t size) : ExactBuffer(size) {
    if (size > 0) std::memcpy(bytes_.get(), content, size);
  }
  char* data() { return bytes_.get(); }
  const char* data() const { return bytes_.get(); }
  size_t size() const { return size_; }
  unsigned char at(size_t i) const { return static_cast<unsigned char>(bytes_[i]); }

 private:
  size_t size_;
  std::unique_ptr<char[]> bytes_;
};

// Everything the library keeps process-wide, back to its values at load.
inline void ResetLibraryState() {
  ResetModelDataLayer();
}

// The table files that ship with the project.
inline void UseShippedTables() {
  setenv("ZETReffilesPath", ZETV4_SOURCE_DIR "/reffiles", 1);
  ResetReferencePath();
}

// Locale answers (ANSI code page) that give the session sets the library
// knows: single-byte Western, the four double-byte ones, a code page the
// locale table lacks, and a failing locale service.
inline const std::vector<const char*>& SessionCodePages() {
  static const std::vector<const char*> pages = {"1252", "932", "936", "949", "950", "1251", nullptr};
  return pages;
}

// Makes the session of code page choice current (re-initialised on change
// only: the session is process-wide and set up once in the library too).
inline void UseSession(size_t choice) {
  static size_t current = static_cast<size_t>(-1);
  const std::vector<const char*>& pages = SessionCodePages();
  choice %= pages.size();
  if (choice == current) return;
  current = choice;
  if (pages[choice] == nullptr)
    zethost::SetAnsiCodePageFailure();
  else
    zethost::SetAnsiCodePageAnswer(pages[choice]);
  ResetSessionState();
}

// "Code_page" setting 0..8, 9 for a value out of range, 10 for none at all.
inline void UseCodePageSetting(int setting) {
  static int current = -2;
  if (setting == current) return;
  current = setting;
  if (setting > 9)
    zethost::RemoveMemoryRepository("Interoperability");
  else
    zethost::SetMemoryRepository("Interoperability", {{"Code_page", std::to_string(setting == 9 ? 42 : setting)}});
  ZETV4CSInterop::GetDefaultPVCP();
}

// Catalogued set numbers, with a few that the catalogue lacks.
inline const std::vector<int>& InterestingSets() {
  static const std::vector<int> sets = [] {
    std::vector<int> found = {0, -1, 4, 336, 400, 512, 513, 100000, -2147483647 - 1};
    for (int num = 0; num < 336; ++num)
      if (ZETV4CSTableDefinition::IsAvailable(num)) found.push_back(num);
    return found;
  }();
  return sets;
}

// A set number: mostly one of InterestingSets, sometimes any number the
// code-set attribute block has a row for, sometimes any integer.
inline int ConsumeSet(FuzzedDataProvider& input) {
  const int kind = input.ConsumeIntegralInRange<int>(0, 7);
  if (kind == 0) return input.ConsumeIntegral<int>();
  if (kind == 1) return input.ConsumeIntegralInRange<int>(1, 512);
  const std::vector<int>& sets = InterestingSets();
  return sets[input.ConsumeIntegralInRange<size_t>(0, sets.size() - 1)];
}

// An output length around the input length n: equal, shorter, longer, 0 or negative.
inline int ConsumeLengthAround(FuzzedDataProvider& input, int n) {
  switch (input.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
    case 1:
      return n;
    case 2:
      return n > 0 ? input.ConsumeIntegralInRange<int>(0, n - 1) : 0;
    case 3:
      return n + input.ConsumeIntegralInRange<int>(1, 8);
    case 4:
      return input.ConsumeIntegralInRange<int>(-3, 0);
    default:
      return input.ConsumeIntegralInRange<int>(0, 2 * n + 2);
  }
}

}  // namespace zetv4fuzz

#endif
