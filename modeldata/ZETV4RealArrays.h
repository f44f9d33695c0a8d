// Whole arrays of reals converted in place between IBM hexadecimal and IEEE
// formats, with the byte reversals around the conversion that a big-endian
// side needs. The result of every element is bit for bit that of trans4 or
// trans8 on the element; status receives the last element's status, as the
// element-by-element loop would leave it.
#ifndef ZETV4REALARRAYS_H
#define ZETV4REALARRAYS_H

#include <stddef.h>

#include "catalogue/ZETV4PrivateExport.h"

namespace zetv4real {

enum class RealArrayConversion { IbmToIeeeSingle, IeeeToIbmSingle, IbmToIeeeDouble, IeeeToIbmDouble };

// reverseBefore: the elements are reversed to host order before the format
// conversion; reverseAfter: the results are reversed after it.
struct RealArrayJob {
  RealArrayConversion conversion;
  bool reverseBefore;
  bool reverseAfter;
};

// The ways an array can be converted. Exact is the element-by-element loop
// over the exact routines, the reference of the others; Blocks runs the
// branch-free common case on blocks of elements for the processor's baseline
// instruction set, Avx2Blocks the same compiled for AVX2.
enum class RealArrayPath { Exact, Blocks, Avx2Blocks };

// Whether this processor runs path.
ZETV4_PRIVATE_API bool RealArrayPathRuns(RealArrayPath path);
// The fastest path this processor runs; what ConvertRealArray uses.
RealArrayPath BestRealArrayPath();

// count elements of 4 (singles) or 8 bytes (doubles) at bytes, which need
// not be aligned. A count of 0 leaves status as it is.
ZETV4_PRIVATE_API void ConvertRealArray(const RealArrayJob& job, unsigned char* bytes, size_t count, int& status);
// The same on a chosen path, for the tests and benchmarks; a path the
// processor does not run falls back to Exact.
void ConvertRealArrayOn(RealArrayPath path, const RealArrayJob& job, unsigned char* bytes, size_t count,
                        int& status);

}  // namespace zetv4real

#endif
