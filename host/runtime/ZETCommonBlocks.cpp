// The common-data blocks of the legacy runtime, C-linkage data of the sizes
// declared in ZETLegacyRuntime.h, so that reals and 64-bit words in them can
// be read in place. 16-byte aligned: the x86-64 ABI gives every array of 16
// bytes or more that alignment, and a compiler that sees only the extern
// declaration may store to it with aligned vector stores (clang does).
#include "ZETLegacyRuntime.h"

extern "C" {
alignas(16) unsigned char data[ZET_DATA_BLOCK_BYTES];
alignas(16) int64_t decale[ZET_DECALE_BLOCK_ENTRIES];
alignas(16) unsigned char toler[ZET_TOLER_BLOCK_BYTES];
}
