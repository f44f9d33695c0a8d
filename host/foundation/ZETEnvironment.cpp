// Environment lookup: the process environment as it stands at the call.
#include <stdlib.h>

#include "ZETFoundation.h"

char* ZETGetEnv(const char* name) { return name == nullptr ? nullptr : getenv(name); }
