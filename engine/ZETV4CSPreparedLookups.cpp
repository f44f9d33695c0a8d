// The memory of prepared single-byte tables: appended under a lock, read
// without one. An entry is written whole before the count that makes it
// visible is published, and is never written again or freed, so a reader
// that sees the count sees its entries.
#include "engine/ZETV4CSPreparedLookups.h"

#include <atomic>
#include <mutex>
#include <new>

namespace zetv4 {

namespace {

// A forward table under a restriction, or the first page of an inverse table.
struct PreparedEntry {
  const void* table;
  Restriction restriction;
  bool inverse;
  const SingleByteLookup* lookup;
};

// Every single-byte table the cache can hold, under each of the three
// restrictions, and the first page of each inverse table, with room to
// spare for partner versions.
constexpr int kPreparedEntries = 512;

struct PreparedLookupMemory {
  PreparedEntry entries[kPreparedEntries];
  std::atomic<int> count{0};
  std::mutex appending;
};

PreparedLookupMemory& Memory() {
  static PreparedLookupMemory memory;
  return memory;
}

const SingleByteLookup* Find(const PreparedLookupMemory& memory, int count, const void* table,
                             Restriction restriction, bool inverse) {
  for (int i = 0; i < count; ++i) {
    const PreparedEntry& entry = memory.entries[i];
    if (entry.table == table && entry.restriction == restriction && entry.inverse == inverse) return entry.lookup;
  }
  return nullptr;
}

// The entries of an inverse table's first page as PreparedFirstPageOf looks them up.
constexpr unsigned short kNoSingleCode = 0x0100;

template <typename Prepare>
const SingleByteLookup* Prepared(const void* table, Restriction restriction, bool inverse, Prepare prepare) {
  if (table == nullptr) return nullptr;
  PreparedLookupMemory& memory = Memory();
  const SingleByteLookup* found =
      Find(memory, memory.count.load(std::memory_order_acquire), table, restriction, inverse);
  if (found != nullptr) return found;

  std::lock_guard<std::mutex> guard(memory.appending);
  const int count = memory.count.load(std::memory_order_relaxed);
  found = Find(memory, count, table, restriction, inverse);
  if (found != nullptr || count == kPreparedEntries) return found;
  const SingleByteLookup* prepared = prepare();
  if (prepared == nullptr) return nullptr;
  memory.entries[count] = PreparedEntry{table, restriction, inverse, prepared};
  memory.count.store(count + 1, std::memory_order_release);
  return prepared;
}

}  // namespace

const SingleByteLookup* PreparedLookupOf(const unsigned short* table, Restriction restriction) {
  return Prepared(table, restriction, false,
                  [&] { return new (std::nothrow) SingleByteLookup(table, restriction); });
}

const SingleByteLookup* PreparedFirstPageOf(const unsigned char* inverse) {
  return Prepared(inverse, Restriction::None, true, [&] {
    unsigned short page[256];
    for (unsigned unit = 0; unit < 256; ++unit) {
      const unsigned char* entry = inverse + 2 * unit;
      page[unit] = entry[0] == 0 ? entry[1] : kNoSingleCode;
    }
    return new (std::nothrow) SingleByteLookup(page);
  });
}

void ForgetPreparedLookups() {
  PreparedLookupMemory& memory = Memory();
  std::lock_guard<std::mutex> guard(memory.appending);
  const int count = memory.count.load(std::memory_order_relaxed);
  memory.count.store(0, std::memory_order_release);
  for (int i = 0; i < count; ++i) delete memory.entries[i].lookup;
}

}  // namespace zetv4
