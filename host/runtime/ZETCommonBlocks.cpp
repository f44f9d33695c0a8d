// The common-data blocks of the legacy runtime, C-linkage data of the sizes
// declared in ZETLegacyRuntime.h. data and toler are 8-byte aligned so that
// reals and 64-bit words in them can be read in place.
#include "ZETLegacyRuntime.h"

extern "C" {
alignas(8) unsigned char data[ZET_DATA_BLOCK_BYTES];
alignas(8) int64_t decale[ZET_DECALE_BLOCK_ENTRIES];
alignas(8) unsigned char toler[ZET_TOLER_BLOCK_BYTES];
}
