// The vector kernels of the single-byte lookup, one file per instruction set,
// each compiled for its own target by function attributes so that the rest
// of the library stays built for the baseline processor. Callers make sure
// the processor runs the kernel before they call it.
#ifndef ZETV4CSSINGLEBYTEKERNELS_H
#define ZETV4CSSINGLEBYTEKERNELS_H

#include <cstddef>

#include "codec/ZETV4CSSingleByteLookup.h"

namespace zetv4 {
namespace single_byte_kernels {

#if defined(__x86_64__)
// Shortest text the AVX2 kernel takes: one 128-bit vector of bytes.
constexpr size_t kAvx2MinimumLength = 16;

// n >= kAvx2MinimumLength.
void LookUpAvx2(const SingleByteLookup::Planes& planes, const unsigned char* in, size_t n, unsigned short* out);
// Any n, 0 included.
void LookUpAvx512Vbmi(const SingleByteLookup::Planes& planes, const unsigned char* in, size_t n, unsigned short* out);
#endif

#if defined(__aarch64__)
// Any n, 0 included.
void LookUpNeon(const SingleByteLookup::Planes& planes, const unsigned char* in, size_t n, unsigned short* out);
#endif

}  // namespace single_byte_kernels
}  // namespace zetv4

#endif
