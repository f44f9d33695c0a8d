// Slots of the translation-table cache. Slots are taken in order and never
// given back, so a slot's index (its rank) and the tables handed out from it
// stay valid for the life of the process.
#include <cstring>
#include <new>

#include "tables/ZETV4CSTransTableCache.h"

namespace {

const unsigned char kNoCodeByte = 0xFF;

// An owned copy of name; null for null. *copied false when memory ran out.
char* CopyName(const char* name, bool* copied) {
  *copied = true;
  if (name == nullptr) return nullptr;
  size_t length = std::strlen(name);
  char* copy = new (std::nothrow) char[length + 1];
  if (copy == nullptr) {
    *copied = false;
    return nullptr;
  }
  std::memcpy(copy, name, length + 1);
  return copy;
}

// Replaces *name by a copy of newName; false (nothing changed) without memory.
bool ReplaceName(char** name, const char* newName) {
  bool copied = false;
  char* copy = CopyName(newName, &copied);
  if (!copied) return false;
  delete[] *name;
  *name = copy;
  return true;
}

bool IsSlotInUse(int rank) { return rank >= 0 && rank < ZETV4CSTransTableCacheState.count; }

// A new slot keyed by file, sbcsFile recorded as the partner of its forward
// or its inverse table; -1 when the cache is full or memory ran out.
int TakeSlot(const char* file, const char* sbcsFile, bool forInverse) {
  TransTableCache& cache = ZETV4CSTransTableCacheState;
  if (file == nullptr || cache.count >= ZETV4CS_CACHE_SLOTS) return -1;
  bool fileCopied = false;
  bool partnerCopied = false;
  char* fileCopy = CopyName(file, &fileCopied);
  char* partnerCopy = CopyName(sbcsFile, &partnerCopied);
  if (!fileCopied || !partnerCopied) {
    delete[] fileCopy;
    delete[] partnerCopy;
    return -1;
  }
  TransTableCacheEntry& slot = cache.slots[cache.count];
  slot = TransTableCacheEntry{};
  slot.file = fileCopy;
  (forInverse ? slot.sbcsFileInvers : slot.sbcsFile) = partnerCopy;
  return cache.count++;
}

}  // namespace

int LookupTransTables(const char* file, unsigned short** forward, int* forwardSize, unsigned char** inverse,
                      int* inverseSize, const char** sbcsFile) {
  if (forward != nullptr) *forward = nullptr;
  if (forwardSize != nullptr) *forwardSize = 0;
  if (inverse != nullptr) *inverse = nullptr;
  if (inverseSize != nullptr) *inverseSize = 0;
  if (sbcsFile != nullptr) *sbcsFile = nullptr;
  if (file == nullptr) return -1;
  const TransTableCache& cache = ZETV4CSTransTableCacheState;
  for (int rank = 0; rank < cache.count; ++rank) {
    const TransTableCacheEntry& slot = cache.slots[rank];
    if (std::strcmp(slot.file, file) != 0) continue;
    if (forward != nullptr) *forward = slot.forward;
    if (forwardSize != nullptr) *forwardSize = slot.forwardSize;
    if (inverse != nullptr) *inverse = slot.inverse;
    if (inverseSize != nullptr) *inverseSize = slot.inverseSize;
    if (sbcsFile != nullptr) *sbcsFile = slot.sbcsFile;
    return rank;
  }
  return -1;
}

const char* LookupTransTableInversSBCS(int rank) {
  return IsSlotInUse(rank) ? ZETV4CSTransTableCacheState.slots[rank].sbcsFileInvers : nullptr;
}

int AddTransTable(unsigned short* table, int size, const char* file, const char* sbcsFile, int rank) {
  if (rank < 0) {
    rank = TakeSlot(file, sbcsFile, false);
    if (rank < 0) return -1;
  } else if (!IsSlotInUse(rank) || !ReplaceName(&ZETV4CSTransTableCacheState.slots[rank].sbcsFile, sbcsFile)) {
    return -1;
  }
  TransTableCacheEntry& slot = ZETV4CSTransTableCacheState.slots[rank];
  slot.forward = table;
  slot.forwardSize = size;
  return rank;
}

int AddTransTableInvers(unsigned char* table, int size, const char* file, const char* sbcsFile, int rank) {
  if (rank < 0) {
    rank = TakeSlot(file, sbcsFile, true);
    if (rank < 0) return -1;
  } else if (!IsSlotInUse(rank) ||
             !ReplaceName(&ZETV4CSTransTableCacheState.slots[rank].sbcsFileInvers, sbcsFile)) {
    return -1;
  }
  TransTableCacheEntry& slot = ZETV4CSTransTableCacheState.slots[rank];
  slot.inverse = table;
  slot.inverseSize = size;
  return rank;
}

int SetTransTableSBCS(int rank, unsigned short* table, const char* sbcsFile) {
  if (!IsSlotInUse(rank)) return 1;
  TransTableCacheEntry& slot = ZETV4CSTransTableCacheState.slots[rank];
  if (!ReplaceName(&slot.sbcsFile, sbcsFile)) return 0;
  slot.forward = table;
  return 1;
}

int SetTransTableInversSBCS(int rank, unsigned char* table, const char* sbcsFile) {
  if (!IsSlotInUse(rank)) return 1;
  TransTableCacheEntry& slot = ZETV4CSTransTableCacheState.slots[rank];
  if (!ReplaceName(&slot.sbcsFileInvers, sbcsFile)) return 0;
  slot.inverse = table;
  return 1;
}

int BuildTransTableFromInvers(const unsigned char* inverse, int inverseSize, unsigned short* forward,
                              int forwardSize) {
  if (inverse == nullptr || forward == nullptr) return -1;
  for (int ucs = 0; ucs < inverseSize; ++ucs) {
    const unsigned char lead = inverse[2 * ucs];
    const unsigned char trail = inverse[2 * ucs + 1];
    if (lead == kNoCodeByte && trail == kNoCodeByte) continue;
    const int code = lead * 256 + trail;
    if (code >= forwardSize) return -1;
    forward[code] = static_cast<unsigned short>(ucs);
  }
  return 0;
}
