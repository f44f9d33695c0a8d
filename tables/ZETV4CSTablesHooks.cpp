// Reset hooks of the static build: the table-file search and the cache as at
// load, with everything they own freed, and the tables layer with the layers
// below it. Not for use while other threads load or convert: the tables they
// hold are freed.
#include "session/ZETV4CSSessionState.h"
#include "tables/ZETV4CSTableFile.h"
#include "tables/ZETV4CSTransTableCache.h"
#include "tables/ZETV4CSTransTableMemo.h"
#include "tables/ZETV4CSTablesReset.h"

void ResetReferencePath() {
  ZETV4CSReferencePath& path = ZETV4CSReferencePathState;
  std::lock_guard<std::mutex> lock(path.mutex);
  delete[] path.value;
  delete[] path.installed;
  path.value = nullptr;
  path.found = false;
  path.installed = nullptr;
  path.installedLookedUp = false;
}

namespace {

void FreeVersions(TransTableSlotHalf& half) {
  for (TransTableVersion* version = half.newest.exchange(nullptr); version != nullptr;) {
    TransTableVersion* older = version->older;
    if (version->ownsTable) {
      delete[] version->forward;
      delete[] version->inverse;
    }
    zetv4::FreePreparedParts(*version);
    delete[] version->sbcsFile;
    delete version;
    version = older;
  }
}

}  // namespace

void ResetTransTableCache() {
  TransTableCache& cache = ZETV4CSTransTableCacheState;
  TransTableCacheLock lock;
  ResetTransTableMemo();  // memos name the versions freed here
  const int count = cache.count.load();
  for (int rank = 0; rank < count; ++rank) {
    TransTableCacheEntry& slot = cache.slots[rank];
    for (TransTableSlotHalf& half : slot.halves) FreeVersions(half);
    delete[] slot.file;
    delete[] slot.own.forwardLow;
    delete[] slot.own.inverse;
    delete[] slot.own.lowLines;
    slot.file = nullptr;
    slot.own = TransTableOwnCodes{};
  }
  for (std::atomic<int>& bucket : cache.buckets) bucket.store(0);
  cache.count.store(0);
}

void ResetTablesLayer() {
  ResetTransTableCache();
  ResetReferencePath();
  ResetSessionLayer();
}
