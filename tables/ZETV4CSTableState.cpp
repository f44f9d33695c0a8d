// Process-wide state of the table-file search, the translation-table cache
// and the memos of its loads by set number.
#include "tables/ZETV4CSTableFile.h"
#include "tables/ZETV4CSTablesForkLocks.h"
#include "tables/ZETV4CSTransTableCache.h"
#include "tables/ZETV4CSTransTableMemoState.h"

ZETV4CSReferencePath ZETV4CSReferencePathState;
TransTableCache ZETV4CSTransTableCacheState;
TransTableMemoState ZETV4CSTransTableMemoStateData;

// At load, beside the locks it guards: a registration is a few stores, and
// no thread can hold the locks before it is made. (The cache's lock has no
// first use of its own to register from.)
[[maybe_unused]] const int ZETV4CSTablesForkHandlers = RegisterTablesForkHandlers();
