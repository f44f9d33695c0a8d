// segyio's IBM-float routines as a peer: big-endian IBM singles to host IEEE
// singles in place and back, the same work as reading and writing back a
// big-endian IBM model.
#ifndef ZETV4_BENCH_SEGYIOPEER_H
#define ZETV4_BENCH_SEGYIOPEER_H

#include <stddef.h>

// Empty when segyio is there, else why it is missing.
const char* SegyioMissing();
// 0 on success.
int SegyioIbmToHost(void* values, long long count);
int SegyioHostToIbm(void* values, long long count);

#endif
