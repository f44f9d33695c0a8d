// Process-wide state of the table-file search and the translation-table cache.
#include "tables/ZETV4CSTableFile.h"
#include "tables/ZETV4CSTransTableCache.h"

ZETV4CSReferencePath ZETV4CSReferencePathState;
TransTableCache ZETV4CSTransTableCacheState;
