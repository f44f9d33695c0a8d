// The shape of a 64-byte block of UTF-8 as the x86-64 blocks decode it (the
// AVX-512 and the AVX2 form compute the byte classes their own way, then
// share this): the characters that start in its first 32 bytes, and where
// they end, when they are all well-formed characters of one to three bytes.
#ifndef ZETUTF8BLOCKSHAPE_H
#define ZETUTF8BLOCKSHAPE_H

#include <stdint.h>

namespace zethost {
namespace utf8 {
namespace wide {

// Bit k of each mask is about byte k of the block.
struct ByteClasses {
  uint64_t ascii;         // 00..7F
  uint64_t continuation;  // 80..BF
  uint64_t lead2;         // C2..DF (C0 and C1 would be overlong)
  uint64_t lead3;         // E0..EF
  uint64_t belowA0;       // 00..9F
  uint64_t e0, ed;        // E0 and ED, whose second byte is narrower
};

// Where the characters that start in the first 32 bytes end (1 to 34), with
// their starts; 0 when the block begins with anything else (a four-byte or
// ill-formed character, a byte that is no start). Well-formed: continuation
// bytes exactly where the leads want them, nothing but starts elsewhere, no
// overlong E0 80..9F, no surrogate ED A0..BF. Inlined into each form, so that
// it is compiled for that form's processor.
__attribute__((always_inline)) inline unsigned EndOfWellFormedStarts(const ByteClasses& c, uint64_t& starts) {
  constexpr uint64_t kStarts = 0xFFFFFFFFu;
  starts = (c.ascii | c.lead2 | c.lead3) & kStarts;
  if (starts == 0) return 0;
  const unsigned last = 63u - static_cast<unsigned>(__builtin_clzll(starts));
  const unsigned end =
      last + 1 + static_cast<unsigned>((c.lead2 >> last) & 1) + 2 * static_cast<unsigned>((c.lead3 >> last) & 1);
  const uint64_t inside = (uint64_t{1} << end) - 1;
  const uint64_t expected = ((c.lead2 | c.lead3) & kStarts) << 1 | (c.lead3 & kStarts) << 2;
  const uint64_t other = ~(c.ascii | c.lead2 | c.lead3 | c.continuation);
  const uint64_t wrongSecond = (((c.e0 & kStarts) << 1) & c.belowA0) | (((c.ed & kStarts) << 1) & ~c.belowA0);
  if ((c.continuation & inside) != expected || (other & inside) != 0 || wrongSecond != 0) return 0;
  return end;
}

}  // namespace wide
}  // namespace utf8
}  // namespace zethost

#endif
