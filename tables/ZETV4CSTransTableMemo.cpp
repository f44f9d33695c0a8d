// Memos of the loads by set number: for each set and half, the memos made
// so far (one per resolution and version met, so a code page that goes back
// and forth reuses them instead of making new ones) and the one published.
#include "tables/ZETV4CSTransTableMemo.h"

#include <atomic>
#include <new>

#include "tables/ZETV4CSTransTableMemoState.h"

namespace {

bool SameResolution(const TransTableMemo& memo, const ZETV4CSLegacySet& set) {
  return memo.national == set.national && memo.partner == set.partner;
}

TransTableMemoEntry* EntryOf(const ZETV4CSLegacySet& set, TransTableHalf half) {
  if (set.number < 1 || set.number > kLastLegacySetNumber) return nullptr;
  return &ZETV4CSTransTableMemoStateData.entries[half][set.number];
}

}  // namespace

const TransTableVersion* RecalledTransTable(const ZETV4CSLegacySet& set, TransTableHalf half, int* rank) {
  const TransTableMemoEntry* entry = EntryOf(set, half);
  if (entry == nullptr) return nullptr;
  const TransTableMemo* memo = entry->current.load(std::memory_order_acquire);
  // The version of a file and partner never changes once published, so a
  // memo of the same resolution names the very table a search would find.
  if (memo == nullptr || !SameResolution(*memo, set)) return nullptr;
  *rank = memo->version->rank;
  return memo->version;
}

void RememberTransTable(const ZETV4CSLegacySet& set, TransTableHalf half, const TransTableVersion* version) {
  TransTableMemoEntry* entry = EntryOf(set, half);
  if (entry == nullptr || version == nullptr) return;
  TransTableCacheLock lock;
  TransTableMemo* memo = entry->memos;
  while (memo != nullptr && !(SameResolution(*memo, set) && memo->version == version)) {
    memo = memo->older;
  }
  if (memo == nullptr) {
    memo = new (std::nothrow) TransTableMemo{set.national, set.partner, version, entry->memos};
    if (memo == nullptr) return;
    entry->memos = memo;
  }
  entry->current.store(memo, std::memory_order_release);
}
