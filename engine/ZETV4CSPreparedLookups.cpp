// The memory of prepared single-byte tables: appended under a lock, found
// without one through a hash of the table's address, so that a field
// conversion finds its table in a few nanoseconds however many are kept. An
// entry is written whole before the slot that makes it visible is
// published, and is never written again or freed, so a reader that sees the
// slot sees its entry.
#include "engine/ZETV4CSPreparedLookups.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

#include "engine/ZETV4CSInstanceState.h"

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
// spare for partner versions; twice as many slots, so that probes stay short.
constexpr int kPreparedEntries = 512;
constexpr unsigned kSlots = 1024;

struct PreparedLookupMemory {
  PreparedEntry entries[kPreparedEntries];
  std::atomic<int> slots[kSlots];  // entry index + 1; 0: empty
  std::atomic<int> count{0};  // appended under ZETV4CSEngineLockState.preparedLookups
};

PreparedLookupMemory& Memory() {
  static PreparedLookupMemory memory{};
  return memory;
}

unsigned SlotOf(const void* table, Restriction restriction, bool inverse) {
  const uint64_t key = (reinterpret_cast<uintptr_t>(table) >> 4) ^ (static_cast<uint64_t>(restriction) << 1) ^
                       static_cast<uint64_t>(inverse);
  return static_cast<unsigned>((key * 0x9E3779B97F4A7C15ull) >> 54) & (kSlots - 1);
}

// The entry's index, or -1; probing stops at the first empty slot.
int Find(const PreparedLookupMemory& memory, const void* table, Restriction restriction, bool inverse,
         unsigned& slot) {
  for (slot = SlotOf(table, restriction, inverse);; slot = (slot + 1) & (kSlots - 1)) {
    const int taken = memory.slots[slot].load(std::memory_order_acquire);
    if (taken == 0) return -1;
    const PreparedEntry& entry = memory.entries[taken - 1];
    if (entry.table == table && entry.restriction == restriction && entry.inverse == inverse) return taken - 1;
  }
}

// The entries of an inverse table's first page as PreparedFirstPageOf looks them up.
constexpr unsigned short kNoSingleCode = 0x0100;

template <typename Prepare>
const SingleByteLookup* Prepared(const void* table, Restriction restriction, bool inverse, Prepare prepare) {
  if (table == nullptr) return nullptr;
  PreparedLookupMemory& memory = Memory();
  unsigned slot = 0;
  int found = Find(memory, table, restriction, inverse, slot);
  if (found >= 0) return memory.entries[found].lookup;

  std::lock_guard<std::mutex> guard(ZETV4CSEngineLockState.preparedLookups);
  found = Find(memory, table, restriction, inverse, slot);  // slot: the empty one it ends at
  if (found >= 0) return memory.entries[found].lookup;
  const int count = memory.count.load(std::memory_order_relaxed);
  if (count == kPreparedEntries) return nullptr;
  const SingleByteLookup* prepared = prepare();
  if (prepared == nullptr) return nullptr;
  memory.entries[count] = PreparedEntry{table, restriction, inverse, prepared};
  memory.count.store(count + 1, std::memory_order_relaxed);
  memory.slots[slot].store(count + 1, std::memory_order_release);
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
  std::lock_guard<std::mutex> guard(ZETV4CSEngineLockState.preparedLookups);
  const int count = memory.count.load(std::memory_order_relaxed);
  for (std::atomic<int>& slot : memory.slots) slot.store(0, std::memory_order_relaxed);
  memory.count.store(0, std::memory_order_relaxed);
  for (int i = 0; i < count; ++i) delete memory.entries[i].lookup;
}

}  // namespace zetv4
