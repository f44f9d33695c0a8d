// Reset hooks of the static build: the table-file search and the cache as at
// load, with everything they own freed.
#include "tables/ZETV4CSTableFile.h"
#include "tables/ZETV4CSTransTableCache.h"

void ResetReferencePath() {
  delete[] ZETV4CSReferencePathState.value;
  ZETV4CSReferencePathState = ZETV4CSReferencePath{nullptr, false};
}

void ResetTransTableCache() {
  TransTableCache& cache = ZETV4CSTransTableCacheState;
  for (int rank = 0; rank < cache.count; ++rank) {
    TransTableCacheEntry& slot = cache.slots[rank];
    delete[] slot.forward;
    delete[] slot.inverse;
    delete[] slot.file;
    delete[] slot.sbcsFile;
    delete[] slot.sbcsFileInvers;
    delete[] slot.ownCodes;
    delete[] slot.ownEntriesInvers;
    slot = TransTableCacheEntry{};
  }
  cache.count = 0;
}
