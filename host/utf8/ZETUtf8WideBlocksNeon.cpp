// NEON blocks of the UTF-8 codec on aarch64 (see ZETUtf8WideBlocks.h),
// where every processor has NEON. Blocks of 16
// characters of one width: the structure loads (LD2, LD3) take two- and
// three-byte characters apart into one register per byte of a character, and
// the structure stores (ST2, ST3) put them together again; a block of mixed
// widths, or anything that is not plainly well-formed, is left to the
// portable loop, as on x86-64.
#include "ZETUtf8WideBlocks.h"

#if defined(__aarch64__)
#include <arm_neon.h>
#include <stdint.h>

#include "ZETProcessorFeatures.h"

namespace zethost {
namespace utf8 {
namespace wide {

namespace {

inline bool AllSet(uint8x16_t lanes) { return vminvq_u8(lanes) == 0xFF; }

inline uint8x16_t Masked(uint8x16_t bytes, uint8_t mask, uint8_t value) {
  return vceqq_u8(vandq_u8(bytes, vdupq_n_u8(mask)), vdupq_n_u8(value));
}

// 16 characters of three bytes from in[0, 48): units into out, or false.
inline bool DecodeThreeByteBlock(const unsigned char* in, uint16_t* out) {
  const uint8x16x3_t b = vld3q_u8(in);
  uint8x16_t ok = vandq_u8(Masked(b.val[0], 0xF0, 0xE0), vandq_u8(Masked(b.val[1], 0xC0, 0x80), Masked(b.val[2], 0xC0, 0x80)));
  // The unit's high byte: 4 bits of the lead and 4 of the second byte; low
  // byte: 2 of the second and 6 of the third.
  const uint8x16_t high = vorrq_u8(vshlq_n_u8(b.val[0], 4), vshrq_n_u8(vandq_u8(b.val[1], vdupq_n_u8(0x3F)), 2));
  const uint8x16_t low = vorrq_u8(vshlq_n_u8(b.val[1], 6), vandq_u8(b.val[2], vdupq_n_u8(0x3F)));
  ok = vandq_u8(ok, vcgeq_u8(high, vdupq_n_u8(0x08)));          // not overlong (0x800 and up)
  ok = vandq_u8(ok, vmvnq_u8(Masked(high, 0xF8, 0xD8)));       // not a surrogate
  if (!AllSet(ok)) return false;
  const uint8x16x2_t units = {{low, high}};
  vst2q_u8(reinterpret_cast<uint8_t*>(out), units);
  return true;
}

// 16 characters of two bytes from in[0, 32).
inline bool DecodeTwoByteBlock(const unsigned char* in, uint16_t* out) {
  const uint8x16x2_t b = vld2q_u8(in);
  const uint8x16_t lead = b.val[0];
  uint8x16_t ok = vandq_u8(vcgeq_u8(lead, vdupq_n_u8(0xC2)), vcleq_u8(lead, vdupq_n_u8(0xDF)));
  ok = vandq_u8(ok, Masked(b.val[1], 0xC0, 0x80));
  if (!AllSet(ok)) return false;
  const uint8x16_t high = vandq_u8(vshrq_n_u8(lead, 2), vdupq_n_u8(0x07));
  const uint8x16_t low = vorrq_u8(vshlq_n_u8(lead, 6), vandq_u8(b.val[1], vdupq_n_u8(0x3F)));
  const uint8x16x2_t units = {{low, high}};
  vst2q_u8(reinterpret_cast<uint8_t*>(out), units);
  return true;
}

// 16 ASCII bytes.
inline bool DecodeAsciiBlock(const unsigned char* in, uint16_t* out) {
  const uint8x16_t bytes = vld1q_u8(in);
  if (vmaxvq_u8(bytes) >= 0x80) return false;
  vst1q_u16(out, vmovl_u8(vget_low_u8(bytes)));
  vst1q_u16(out + 8, vmovl_u8(vget_high_u8(bytes)));
  return true;
}

inline uint8x16_t Narrowed(uint16x8_t low, uint16x8_t high) { return vcombine_u8(vmovn_u16(low), vmovn_u16(high)); }

// Bytes (units) the blocks read from where they stand.
constexpr size_t kWindow = 64;
constexpr size_t kUnitWindow = 32;

void DecodeBmpBlocks(const unsigned char* in, size_t length, size_t& i0, void* out0, size_t& o0) {
  size_t i = i0, o = o0;
  uint16_t* out = static_cast<uint16_t*>(out0);
  while (length - i >= kWindow) {
    if (DecodeThreeByteBlock(in + i, out + o)) {
      i += 48;
    } else if (DecodeTwoByteBlock(in + i, out + o)) {
      i += 32;
    } else if (DecodeAsciiBlock(in + i, out + o)) {
      i += 16;
    } else {
      break;
    }
    o += 16;
  }
  i0 = i;
  o0 = o;
}

void EncodeBmpBlocks(const void* in0, size_t count, size_t& i0, unsigned char* out, size_t& o0) {
  const uint16_t* in = static_cast<const uint16_t*>(in0);
  size_t i = i0, o = o0;
  const uint16x8_t sixBits = vdupq_n_u16(0x3F), continuation = vdupq_n_u16(0x80);
  while (count - i >= kUnitWindow) {
    const uint16x8_t a = vld1q_u16(in + i), b = vld1q_u16(in + i + 8);
    const uint16_t least = vminvq_u16(vminq_u16(a, b)), most = vmaxvq_u16(vmaxq_u16(a, b));
    if (most < 0x80) {
      vst1q_u8(out + o, Narrowed(a, b));
      o += 16;
    } else if (least >= 0x80 && most < 0x800) {
      const uint8x16x2_t bytes = {{Narrowed(vorrq_u16(vshrq_n_u16(a, 6), vdupq_n_u16(0xC0)),
                                            vorrq_u16(vshrq_n_u16(b, 6), vdupq_n_u16(0xC0))),
                                   Narrowed(vorrq_u16(vandq_u16(a, sixBits), continuation),
                                            vorrq_u16(vandq_u16(b, sixBits), continuation))}};
      vst2q_u8(out + o, bytes);
      o += 32;
    } else if (least >= 0x800) {
      const uint16x8_t surrogateMask = vdupq_n_u16(0xF800), surrogate = vdupq_n_u16(0xD800);
      const uint16x8_t surrogates = vorrq_u16(vceqq_u16(vandq_u16(a, surrogateMask), surrogate),
                                              vceqq_u16(vandq_u16(b, surrogateMask), surrogate));
      if (vmaxvq_u16(surrogates) != 0) break;
      const uint8x16x3_t bytes = {{Narrowed(vorrq_u16(vshrq_n_u16(a, 12), vdupq_n_u16(0xE0)),
                                            vorrq_u16(vshrq_n_u16(b, 12), vdupq_n_u16(0xE0))),
                                   Narrowed(vorrq_u16(vandq_u16(vshrq_n_u16(a, 6), sixBits), continuation),
                                            vorrq_u16(vandq_u16(vshrq_n_u16(b, 6), sixBits), continuation)),
                                   Narrowed(vorrq_u16(vandq_u16(a, sixBits), continuation),
                                            vorrq_u16(vandq_u16(b, sixBits), continuation))}};
      vst3q_u8(out + o, bytes);
      o += 48;
    } else {
      break;  // widths mixed within the block: the portable loop
    }
    i += 16;
  }
  i0 = i;
  o0 = o;
}

constexpr BlockPath kNeonBlocks = {kWindow, kUnitWindow, DecodeBmpBlocks, EncodeBmpBlocks};

}  // namespace

const BlockPath* NeonBlocks() { return ZETProcessor().neon ? &kNeonBlocks : nullptr; }

}  // namespace wide
}  // namespace utf8
}  // namespace zethost

#else

namespace zethost {
namespace utf8 {
namespace wide {
const BlockPath* NeonBlocks() { return nullptr; }
}  // namespace wide
}  // namespace utf8
}  // namespace zethost

#endif  // __aarch64__
