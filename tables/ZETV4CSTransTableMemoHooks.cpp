// Reset hook of the static build: every memo forgotten and freed. Not for
// use while other threads load.
#include "tables/ZETV4CSTransTableMemo.h"
#include "tables/ZETV4CSTransTableMemoState.h"

void ResetTransTableMemo() {
  TransTableCacheLock lock;
  for (auto& half : ZETV4CSTransTableMemoStateData.entries) {
    for (TransTableMemoEntry& entry : half) {
      entry.current.store(nullptr);
      for (TransTableMemo* memo = entry.memos; memo != nullptr;) {
        TransTableMemo* older = memo->older;
        delete memo;
        memo = older;
      }
      entry.memos = nullptr;
    }
  }
}
