// The exported reason of the calling thread's last failed table load.
#include "ZETV4DataAdminEntries.h"
#include "tables/ZETV4CSTableProblem.h"

extern "C" int ZETV4LastTableProblem(char* text, int capacity) { return CopyTableProblem(text, capacity); }
