// Windows has no fork(): no process starts as a copy of one whose threads
// may hold this layer's locks, so there is nothing to register.
#include "modeldata/ZETV4ModelDataForkLocks.h"

int RegisterModelDataForkHandlers() { return 1; }
