// Arrays of reals converted in place, a chunk at a time, with the library's
// own real-format conversions (those cvtr4 and cvtr8 run): big-endian words
// are byte-swapped whole before the conversion (big-endian input) and after
// it (big-endian output), and the status of every value is counted, which
// the library's array path does not report: blocks of values that certainly
// convert with status 0 go through that path, the others value by value.
#ifndef V4CONV_REALARRAYS_H
#define V4CONV_REALARRAYS_H

#include <array>
#include <cstddef>

namespace v4conv {

// One count per status code of trans4 and trans8 (0 converted .. 8).
constexpr int kRealStatusCount = 9;
using RealStatusCounts = std::array<long long, kRealStatusCount>;

struct RealArrayFormat {
  int width;       // 4 or 8 bytes per value
  bool ibmToIeee;  // else IEEE to IBM
  bool bigEndian;     // of the input; else little-endian, the host's order
  bool outBigEndian;  // of the output
};

// Converts count values at bytes and adds their statuses to counts.
void ConvertRealArray(const RealArrayFormat& format, unsigned char* bytes, size_t count, RealStatusCounts& counts);

}  // namespace v4conv

#endif
