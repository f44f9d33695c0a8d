// Windows has no fork(): no process starts as a copy of one whose threads
// may hold this layer's locks, so there is nothing to register.
#include "tables/ZETV4CSTablesForkLocks.h"

int RegisterTablesForkHandlers() { return 1; }
