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

struct PreparedEntry {
  const unsigned short* table;
  Restriction restriction;
  const SingleByteLookup* lookup;
};

// Every single-byte table the cache can hold, under each of the three
// restrictions, with room to spare for partner versions.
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

const SingleByteLookup* Find(const PreparedLookupMemory& memory, int count, const unsigned short* table,
                             Restriction restriction) {
  for (int i = 0; i < count; ++i) {
    const PreparedEntry& entry = memory.entries[i];
    if (entry.table == table && entry.restriction == restriction) return entry.lookup;
  }
  return nullptr;
}

}  // namespace

const SingleByteLookup* PreparedLookupOf(const unsigned short* table, Restriction restriction) {
  if (table == nullptr) return nullptr;
  PreparedLookupMemory& memory = Memory();
  const SingleByteLookup* found = Find(memory, memory.count.load(std::memory_order_acquire), table, restriction);
  if (found != nullptr) return found;

  std::lock_guard<std::mutex> guard(memory.appending);
  const int count = memory.count.load(std::memory_order_relaxed);
  found = Find(memory, count, table, restriction);
  if (found != nullptr || count == kPreparedEntries) return found;
  const SingleByteLookup* prepared = new (std::nothrow) SingleByteLookup(table, restriction);
  if (prepared == nullptr) return nullptr;
  memory.entries[count] = PreparedEntry{table, restriction, prepared};
  memory.count.store(count + 1, std::memory_order_release);
  return prepared;
}

void ForgetPreparedLookups() {
  PreparedLookupMemory& memory = Memory();
  std::lock_guard<std::mutex> guard(memory.appending);
  const int count = memory.count.load(std::memory_order_relaxed);
  memory.count.store(0, std::memory_order_release);
  for (int i = 0; i < count; ++i) delete memory.entries[i].lookup;
}

}  // namespace zetv4
