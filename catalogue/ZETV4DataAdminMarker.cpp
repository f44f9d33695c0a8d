// Marker that tells the host this library is the V4 data administration.
#include "ZETV4DataAdminEntries.h"

extern "C" int ORVANE_KPF2_INTERNAL_ZETV4DataAdmin(void) { return 1; }
