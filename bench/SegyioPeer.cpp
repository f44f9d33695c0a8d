/*
 * Forwards to segyio's in-place conversions when it is built in; otherwise they return -1 and
 * leave the values alone, and SegyioMissing gives the reason.
 */
#include "SegyioPeer.h"

#if defined(ZETV4_BENCH_HAVE_SEGYIO)
#include <segyio/segy.h>

const char* SegyioMissing() { return ""; }
int SegyioIbmToHost(void* values, long long count) { return segy_to_native(SEGY_IBM_FLOAT_4_BYTE, count, values); }
int SegyioHostToIbm(void* values, long long count) { return segy_from_native(SEGY_IBM_FLOAT_4_BYTE, count, values); }

#else

const char* SegyioMissing() { return "segyio not installed (libsegyio-dev)"; }
int SegyioIbmToHost(void*, long long) { return -1; }
int SegyioHostToIbm(void*, long long) { return -1; }

#endif
