// The memos of the loads by set number, process-wide: one entry per set
// number and half of a slot.
#ifndef ZETV4CSTRANSTABLEMEMOSTATE_H
#define ZETV4CSTRANSTABLEMEMOSTATE_H

#include <atomic>

#include "tables/ZETV4CSLegacySet.h"
#include "tables/ZETV4CSTransTableCache.h"

// One load remembered. Immutable once published.
struct TransTableMemo {
  int national;  // what the set resolved to
  int partner;
  const TransTableVersion* version;
  TransTableMemo* older;  // the memo made before it for the same set and half
};

struct TransTableMemoEntry {
  std::atomic<const TransTableMemo*> current{nullptr};
  TransTableMemo* memos = nullptr;  // every memo made, newest first; written under the cache's mutex
};

struct TransTableMemoState {
  TransTableMemoEntry entries[2][kLastLegacySetNumber + 1];
};
extern TransTableMemoState ZETV4CSTransTableMemoStateData;

#endif
