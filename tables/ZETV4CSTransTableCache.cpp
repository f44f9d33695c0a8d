// Slots of the translation-table cache. Slots are taken in order and never
// given back, so a slot's index (its rank) and the tables handed out from it
// stay valid for the life of the process.
//
// Publication: a slot's key is written before the count that covers it is
// raised (release), and a version is complete before it becomes a half's
// newest (release); a reader that loads the count or a newest version (acquire)
// sees all of it without a lock.
#include <cstring>
#include <new>

#include "ZETV4CSFileDefinition.h"
#include "catalogue/ZETV4CSDoubleByteStructure.h"
#include "catalogue/ZETV4Codes.h"
#include "tables/ZETV4CSTransTableCache.h"

// Every catalogued file has a slot (a load names a catalogued file), so a
// process that uses them all never finds the cache full.
static_assert(ZETV4CS_CACHE_SLOTS >= zetv4::kCataloguedTableFiles, "a slot for every file of the catalogue");

namespace {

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

bool SameName(const char* a, const char* b) {
  return a == b || (a != nullptr && b != nullptr && std::strcmp(a, b) == 0);
}

bool IsSlotInUse(int rank) {
  return rank >= 0 && rank < ZETV4CSTransTableCacheState.count.load(std::memory_order_acquire);
}

TransTableSlotHalf& HalfOf(int rank, TransTableHalf half) {
  return ZETV4CSTransTableCacheState.slots[rank].halves[half];
}

// FNV-1a of a file name; the bucket where the search for it starts.
int BucketOf(const char* file) {
  unsigned int hash = 2166136261u;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(file); *p != '\0'; ++p) {
    hash = (hash ^ *p) * 16777619u;
  }
  return static_cast<int>(hash % ZETV4CS_CACHE_BUCKETS);
}

int NextBucket(int bucket) { return (bucket + 1) % ZETV4CS_CACHE_BUCKETS; }

// A new slot keyed by file; -1 when the cache is full or memory ran out.
int TakeSlot(const char* file) {
  TransTableCache& cache = ZETV4CSTransTableCacheState;
  const int count = cache.count.load(std::memory_order_relaxed);
  if (file == nullptr || count >= ZETV4CS_CACHE_SLOTS) return -1;
  bool copied = false;
  char* fileCopy = CopyName(file, &copied);
  if (!copied) return -1;
  cache.slots[count].file = fileCopy;
  cache.count.store(count + 1, std::memory_order_release);
  // Twice as many buckets as slots: there is always an empty one.
  int bucket = BucketOf(file);
  while (cache.buckets[bucket].load(std::memory_order_relaxed) != 0) bucket = NextBucket(bucket);
  cache.buckets[bucket].store(count + 1, std::memory_order_release);
  return count;
}

// A version of a table and its partner, not yet published; null without memory.
TransTableVersion* NewVersion(unsigned short* forward, unsigned char* inverse, int size, const char* sbcsFile) {
  bool copied = false;
  char* partner = CopyName(sbcsFile, &copied);
  TransTableVersion* version = copied ? new (std::nothrow) TransTableVersion{} : nullptr;
  if (version == nullptr) {
    delete[] partner;
    return nullptr;
  }
  version->forward = forward;
  version->inverse = inverse;
  version->size = size;
  version->sbcsFile = partner;
  return version;
}

// What a version's codecs need from its file: the catalogue's type, base and
// double-byte structure. A name the file catalogue does not list (stored
// from outside the loaders) is taken by its size, with no base coding.
void Prepare(TransTableVersion& version, const char* file) {
  const int row = ZETV4CSFileDefinition::IsAvailable(file);
  version.type = row != 0 ? ZETV4CSFileDefinition::GetTypeFromFile(row)
                          : (version.size == ZETV4CS_SBCS_CODES ? zetv4::kSingleByteType : zetv4::kDoubleByteType);
  version.base = row != 0 ? ZETV4CSFileDefinition::GetBaseFromFile(row) : 0;
  const bool tableDecided = version.type != zetv4::kSingleByteType && version.base != zetv4::kEbcdicBase;
  zetv4::PrepareLoadedTable(version, tableDecided ? zetv4::DoubleByteStructureOf(file) : nullptr);
}

// Publishes version as the newest of one half of slot rank. Its table is the
// cache's from then on; a table that an older version of the half already
// holds is not owned twice.
void Publish(int rank, TransTableHalf half, TransTableVersion* version) {
  TransTableSlotHalf& slotHalf = HalfOf(rank, half);
  TransTableVersion* newest = slotHalf.newest.load(std::memory_order_relaxed);
  for (const TransTableVersion* older = newest; older != nullptr; older = older->older) {
    if ((version->forward != nullptr && older->forward == version->forward) ||
        (version->inverse != nullptr && older->inverse == version->inverse)) {
      version->ownsTable = false;
    }
  }
  version->rank = rank;
  version->older = newest;
  // Everything derived is made before the version is visible.
  Prepare(*version, ZETV4CSTransTableCacheState.slots[rank].file);
  slotHalf.newest.store(version, std::memory_order_release);
}

// AddTransTable and AddTransTableInvers: one half of a new slot or of slot rank.
int Add(TransTableHalf half, unsigned short* forward, unsigned char* inverse, int size, const char* file,
        const char* sbcsFile, int rank) {
  TransTableCacheLock lock;
  if (rank >= 0 && !IsSlotInUse(rank)) return -1;
  if (rank < 0 && (file == nullptr || ZETV4CSTransTableCacheState.count.load() >= ZETV4CS_CACHE_SLOTS)) return -1;
  // The version is made before a slot is taken, so a failure leaves no slot.
  TransTableVersion* version = NewVersion(forward, inverse, size, sbcsFile);
  if (version == nullptr) return -1;
  if (rank < 0) rank = TakeSlot(file);
  if (rank < 0) {
    delete[] version->sbcsFile;
    delete version;
    return -1;
  }
  Publish(rank, half, version);
  return rank;
}

// SetTransTableSBCS and SetTransTableInversSBCS: a new version of one half.
int SetPartner(int rank, TransTableHalf half, unsigned short* forward, unsigned char* inverse,
               const char* sbcsFile) {
  TransTableCacheLock lock;
  if (!IsSlotInUse(rank)) return 1;
  const TransTableVersion* newest = HalfOf(rank, half).newest.load(std::memory_order_relaxed);
  const int size = newest != nullptr ? newest->size : (half == kForwardHalf ? 0 : ZETV4CS_INVERSE_ENTRIES);
  TransTableVersion* version = NewVersion(forward, inverse, size, sbcsFile);
  if (version == nullptr) return 0;
  Publish(rank, half, version);
  return 1;
}

// How often the calling thread holds the cache's mutex.
thread_local int cacheLockDepth = 0;

}  // namespace

TransTableCacheLock::TransTableCacheLock() {
  if (cacheLockDepth++ == 0) ZETV4CSTransTableCacheState.mutex.lock();
}

TransTableCacheLock::~TransTableCacheLock() {
  if (--cacheLockDepth == 0) ZETV4CSTransTableCacheState.mutex.unlock();
}

int FindTransTable(const char* file, TransTableHalf half, const char* partnerFile, const TransTableVersion** version) {
  if (version != nullptr) *version = nullptr;
  if (file == nullptr) return -1;
  const TransTableCache& cache = ZETV4CSTransTableCacheState;
  for (int bucket = BucketOf(file);; bucket = NextBucket(bucket)) {
    const int entry = cache.buckets[bucket].load(std::memory_order_acquire);
    if (entry == 0) return -1;
    // The hash only says where to look: a caller may pass the same buffer
    // with another name in it, so the name itself decides.
    if (std::strcmp(cache.slots[entry - 1].file, file) != 0) continue;
    if (version != nullptr) {
      const TransTableVersion* candidate = cache.slots[entry - 1].halves[half].newest.load(std::memory_order_acquire);
      while (candidate != nullptr && !SameName(candidate->sbcsFile, partnerFile)) candidate = candidate->older;
      *version = candidate;
    }
    return entry - 1;
  }
}

const TransTableVersion* NewestTransTable(int rank, TransTableHalf half) {
  if (!IsSlotInUse(rank)) return nullptr;
  return HalfOf(rank, half).newest.load(std::memory_order_acquire);
}

int LookupTransTables(const char* file, unsigned short** forward, int* forwardSize, unsigned char** inverse,
                      int* inverseSize, const char** sbcsFile) {
  const int rank = FindTransTable(file, kForwardHalf, nullptr, nullptr);
  const TransTableVersion* forwardVersion = NewestTransTable(rank, kForwardHalf);
  const TransTableVersion* inverseVersion = NewestTransTable(rank, kInverseHalf);
  if (forward != nullptr) *forward = forwardVersion != nullptr ? const_cast<unsigned short*>(forwardVersion->forward) : nullptr;
  if (forwardSize != nullptr) *forwardSize = forwardVersion != nullptr ? forwardVersion->size : 0;
  if (sbcsFile != nullptr) *sbcsFile = forwardVersion != nullptr ? forwardVersion->sbcsFile : nullptr;
  if (inverse != nullptr) *inverse = inverseVersion != nullptr ? const_cast<unsigned char*>(inverseVersion->inverse) : nullptr;
  if (inverseSize != nullptr) *inverseSize = inverseVersion != nullptr ? inverseVersion->size : 0;
  return rank;
}

int AddTransTable(unsigned short* table, int size, const char* file, const char* sbcsFile, int rank) {
  return Add(kForwardHalf, table, nullptr, size, file, sbcsFile, rank);
}

int AddTransTableInvers(unsigned char* table, int size, const char* file, const char* sbcsFile, int rank) {
  return Add(kInverseHalf, nullptr, table, size, file, sbcsFile, rank);
}

int SetTransTableSBCS(int rank, unsigned short* table, const char* sbcsFile) {
  return SetPartner(rank, kForwardHalf, table, nullptr, sbcsFile);
}

int SetTransTableInversSBCS(int rank, unsigned char* table, const char* sbcsFile) {
  return SetPartner(rank, kInverseHalf, nullptr, table, sbcsFile);
}

int SetTransTableOwnForward(int rank, unsigned short* forwardLow) {
  TransTableCacheLock lock;
  if (!IsSlotInUse(rank)) {
    delete[] forwardLow;
    return 0;
  }
  TransTableOwnCodes& own = ZETV4CSTransTableCacheState.slots[rank].own;
  delete[] own.forwardLow;
  own.forwardLow = forwardLow;
  return 1;
}

int SetTransTableOwnInverse(int rank, unsigned char* inverse, ZETV4CSTableLine* lowLines, int lowLineCount) {
  TransTableCacheLock lock;
  if (!IsSlotInUse(rank)) {
    delete[] inverse;
    delete[] lowLines;
    return 0;
  }
  TransTableOwnCodes& own = ZETV4CSTransTableCacheState.slots[rank].own;
  delete[] own.inverse;
  delete[] own.lowLines;
  own.inverse = inverse;
  own.lowLines = lowLines;
  own.lowLineCount = lowLineCount;
  return 1;
}

int BuildTransTableFromInvers(const unsigned char* inverse, int inverseSize, unsigned short* forward,
                              int forwardSize) {
  if (inverse == nullptr || forward == nullptr) return -1;
  for (int ucs = 0; ucs < inverseSize; ++ucs) {
    const unsigned char lead = inverse[2 * ucs];
    const unsigned char trail = inverse[2 * ucs + 1];
    if (lead == zetv4::kNoCodeByte && trail == zetv4::kNoCodeByte) continue;
    const int code = lead * 256 + trail;
    if (code >= forwardSize) return -1;
    forward[code] = static_cast<unsigned short>(ucs);
  }
  return 0;
}
