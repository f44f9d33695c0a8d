// Lead and trail bytes derived from a table, remembered per cached table.
#include "engine/ZETV4CSByteClasses.h"

#include <cstring>
#include <mutex>

#include "catalogue/ZETV4Codes.h"
#include "engine/ZETV4CSInstanceState.h"

namespace zetv4 {

void DeriveByteClasses(const unsigned short* table, ByteClasses& scratch) {
  std::memset(scratch.of, 0, sizeof scratch.of);
  for (unsigned lead = 1; lead < 256; ++lead) {
    const unsigned short* row = table + (lead << 8);
    for (unsigned trail = 0; trail < 256; ++trail) {
      if (row[trail] == kLowLine) continue;
      scratch.of[lead] |= kLeadByte;
      scratch.of[trail] |= kTrailByte;
    }
  }
}

namespace {

// Tables seen so far and their classes. Only the files that the catalogue
// does not describe come here, a handful per process. Guarded by
// ZETV4CSEngineLockState.derivedByteClasses.
struct DerivedClassesMemory {
  static constexpr int kTables = 64;
  int count = 0;
  const unsigned short* table[kTables];
  ByteClasses classes[kTables];
};

DerivedClassesMemory& Memory() {
  static DerivedClassesMemory memory;
  return memory;
}

}  // namespace

const ByteClasses& DerivedByteClassesOf(const unsigned short* table, ByteClasses& scratch) {
  DerivedClassesMemory& memory = Memory();
  std::lock_guard<std::mutex> guard(ZETV4CSEngineLockState.derivedByteClasses);
  for (int i = 0; i < memory.count; ++i) {
    if (memory.table[i] == table) return memory.classes[i];
  }
  if (memory.count == DerivedClassesMemory::kTables) {
    DeriveByteClasses(table, scratch);
    return scratch;
  }
  const int slot = memory.count;
  DeriveByteClasses(table, memory.classes[slot]);
  memory.table[slot] = table;
  memory.count = slot + 1;  // entries below count are never written again
  return memory.classes[slot];
}

void ForgetDerivedByteClasses() {
  DerivedClassesMemory& memory = Memory();
  std::lock_guard<std::mutex> guard(ZETV4CSEngineLockState.derivedByteClasses);
  memory.count = 0;
}

}  // namespace zetv4
