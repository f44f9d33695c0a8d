// NEON kernel of the single-byte lookup. TBL looks 16 codes up in a table of
// at most 64 bytes (four registers) and gives 0 for an index past it, TBX the
// same but keeps what was there: a plane of 256 bytes is four quarters of
// 64, looked up with the codes minus 0, 64, 128 and 192, each quarter
// leaving the others' results alone. The low and the high plane give the two
// bytes of each unit, interleaved by the store. NEON is part of the aarch64
// base instruction set: this runs on every aarch64 processor.
#if defined(__aarch64__)
#include <arm_neon.h>

#include "codec/ZETV4CSSingleByteKernels.h"

namespace zetv4 {
namespace single_byte_kernels {

namespace {

struct Quarters {
  uint8x16x4_t part[4];
};

inline Quarters QuartersOf(const unsigned char* plane) {
  Quarters quarters;
  for (int q = 0; q < 4; ++q) quarters.part[q] = vld1q_u8_x4(plane + 64 * q);
  return quarters;
}

inline uint8x16_t LookUp(const Quarters& plane, uint8x16_t codes) {
  const uint8x16_t quarter = vdupq_n_u8(64);
  uint8x16_t result = vqtbl4q_u8(plane.part[0], codes);
  codes = vsubq_u8(codes, quarter);
  result = vqtbx4q_u8(result, plane.part[1], codes);
  codes = vsubq_u8(codes, quarter);
  result = vqtbx4q_u8(result, plane.part[2], codes);
  codes = vsubq_u8(codes, quarter);
  return vqtbx4q_u8(result, plane.part[3], codes);
}

}  // namespace

void LookUpNeon(const SingleByteLookup::Planes& planes, const unsigned char* in, size_t n, unsigned short* out) {
  const Quarters low = QuartersOf(planes.low);
  size_t i = 0;
  if (planes.highIsZero) {
    const uint8x16_t zero = vdupq_n_u8(0);
    for (; i + 16 <= n; i += 16) {
      const uint8x16x2_t units = {{LookUp(low, vld1q_u8(in + i)), zero}};
      vst2q_u8(reinterpret_cast<unsigned char*>(out + i), units);
    }
  } else {
    const Quarters high = QuartersOf(planes.high);
    for (; i + 16 <= n; i += 16) {
      const uint8x16_t codes = vld1q_u8(in + i);
      const uint8x16x2_t units = {{LookUp(low, codes), LookUp(high, codes)}};
      vst2q_u8(reinterpret_cast<unsigned char*>(out + i), units);
    }
  }
  // The last codes one by one, from the planes the vectors read.
  for (; i < n; ++i) {
    out[i] = static_cast<unsigned short>(planes.low[in[i]] | (planes.high[in[i]] << 8));
  }
}

}  // namespace single_byte_kernels
}  // namespace zetv4

#endif  // __aarch64__
