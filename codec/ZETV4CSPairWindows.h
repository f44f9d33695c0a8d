// Where the characters of double-byte text without shift bytes start, worked
// out for 64 bytes at once from the lead and trail byte ranges of the set's
// structure. A byte that leads, followed by a byte that trails, is a pair
// unless it is itself the trail of the pair before it; so within a run of
// such bytes the pairs start at every other byte from the run's start, and
// the whole window is a few vector compares and some bit arithmetic instead
// of a table load and a branch per character.
#ifndef ZETV4CSPAIRWINDOWS_H
#define ZETV4CSPAIRWINDOWS_H

#include <cstddef>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "catalogue/ZETV4CSDoubleByteStructure.h"

namespace zetv4 {

constexpr size_t kPairWindow = 64;

// What a window holds. Bit k stands for the byte at offset k.
struct PairWindow {
  uint64_t pairs;   // a pair starts here (its trail is at k + 1, perhaps just after the window)
  uint64_t starts;  // a character starts here: every byte within the window that is no pair's trail
  uint64_t shifts;  // an EUC single shift of the structure's kind
};

class PairWindowShaper {
 public:
  explicit PairWindowShaper(const DoubleByteStructure& structure);

  // The window of the n bytes at bytes (n <= 64; readable up to the next
  // multiple of 16), the first of which starts a character; trailAfter says
  // whether the byte after the window trails (false when there is none).
  // Bytes from n on count for nothing.
  PairWindow Shape(const unsigned char* bytes, size_t n, bool trailAfter) const;
  // Whether byte is in a trail range.
  bool Trails(unsigned char byte) const;

 private:
  struct Range {
    unsigned char first;
    unsigned char span;  // last - first
  };
  // Two ranges of each kind; an unused one repeats the other, so every
  // window makes the same compares. A kind without any range has none.
  Range lead_[2] = {};
  Range trail_[2] = {};
  bool anyLead_ = false;
  bool anyTrail_ = false;
  bool twoLeadRanges_ = false;
  bool twoTrailRanges_ = false;
  bool trailIsLead_;  // the same ranges: one set of compares serves both
  unsigned char shiftBytes_[2] = {};
  int shiftCount_ = 0;
#ifdef __SSE2__
  // The same, each byte in all 16 lanes: lead first and span of both
  // ranges, then trail, then the two shift bytes.
  __m128i splats_[10];
#endif
};

// The table index of the character at each of the first n bytes of a
// window: the pair's code (lead byte high) where a pair starts, else the
// byte alone. bytes as for Shape; the byte after the window is read only
// when a pair starts at its last byte.
void IndexWindow(const unsigned char* bytes, size_t n, uint64_t pairs, unsigned short (&indexes)[kPairWindow]);

// The shaper of a structure of the catalogue (kDoubleByteStructures), made
// once per process; null for any other structure.
const PairWindowShaper* CataloguedShaperOf(const DoubleByteStructure& structure);

}  // namespace zetv4

#endif
