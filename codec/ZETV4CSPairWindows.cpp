// The pair windows of ZETV4CSPairWindows.h: 16 bytes per compare where the
// processor has SSE2 (every x86-64 does), a byte at a time elsewhere.
#include "codec/ZETV4CSPairWindows.h"

#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "catalogue/ZETV4Codes.h"
#include "codec/ZETV4CSByteClasses.h"

namespace zetv4 {

namespace {

constexpr uint64_t kEvenBits = 0x5555555555555555ull;

inline uint64_t Below(size_t n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }

// The used ranges of a structure's two, the first repeated where only one
// is used; how many are used.
template <typename Range>
int TakeRanges(const ByteRange (&ranges)[2], Range (&into)[2]) {
  int used = 0;
  for (const ByteRange& range : ranges)
    if (range.first <= range.last)
      into[used++] = Range{range.first, static_cast<unsigned char>(range.last - range.first)};
  if (used == 1) into[1] = into[0];
  return used;
}

inline bool InRange(unsigned char byte, unsigned char first, unsigned char span) {
  return static_cast<unsigned char>(byte - first) <= span;
}

#ifdef __SSE2__
inline __m128i Splat(unsigned char byte) { return _mm_set1_epi8(static_cast<char>(byte)); }

// x in [first, first + span] exactly when x - first (wrapping) is at most span.
inline __m128i InRange(__m128i chunk, __m128i first, __m128i span) {
  const __m128i offset = _mm_sub_epi8(chunk, first);
  return _mm_cmpeq_epi8(_mm_min_epu8(offset, span), offset);
}

inline uint64_t Bits(__m128i lanes, int chunk) {
  return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(lanes))) << (16 * chunk);
}
#endif

}  // namespace

PairWindowShaper::PairWindowShaper(const DoubleByteStructure& structure) {
  const int leads = TakeRanges(structure.lead, lead_);
  const int trails = TakeRanges(structure.trail, trail_);
  anyLead_ = leads > 0;
  anyTrail_ = trails > 0;
  twoLeadRanges_ = leads == 2;
  twoTrailRanges_ = trails == 2;
  trailIsLead_ = anyLead_ && anyTrail_;
  for (int r = 0; r < 2 && trailIsLead_; ++r)
    trailIsLead_ = lead_[r].first == trail_[r].first && lead_[r].span == trail_[r].span;
  for (unsigned char shift : {kEucSingleShift2, kEucSingleShift3})
    if (IsEucSingleShift(structure.euc, shift)) shiftBytes_[shiftCount_++] = shift;
  if (shiftCount_ == 1) shiftBytes_[1] = shiftBytes_[0];
#ifdef __SSE2__
  const unsigned char bytes[10] = {lead_[0].first,  lead_[0].span,  lead_[1].first,  lead_[1].span,
                                   trail_[0].first, trail_[0].span, trail_[1].first, trail_[1].span,
                                   shiftBytes_[0],  shiftBytes_[1]};
  for (int i = 0; i < 10; ++i) splats_[i] = Splat(bytes[i]);
#endif
}

bool PairWindowShaper::Trails(unsigned char byte) const {
  return anyTrail_ && (InRange(byte, trail_[0].first, trail_[0].span) || InRange(byte, trail_[1].first, trail_[1].span));
}

PairWindow PairWindowShaper::Shape(const unsigned char* bytes, size_t n, bool trailAfter) const {
  uint64_t lead = 0, trail = 0, shifts = 0;
#ifdef __SSE2__
  const __m128i* splat = splats_;
  // A short window (the end of a text) looks only at its own chunks.
  const int chunks = static_cast<int>((n + 15) / 16);
  for (int q = 0; q < chunks; ++q) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * q));
    __m128i leads = InRange(chunk, splat[0], splat[1]);
    if (twoLeadRanges_) leads = _mm_or_si128(leads, InRange(chunk, splat[2], splat[3]));
    lead |= Bits(leads, q);
    if (trailIsLead_) {
      trail |= Bits(leads, q);
    } else {
      __m128i trails = InRange(chunk, splat[4], splat[5]);
      if (twoTrailRanges_) trails = _mm_or_si128(trails, InRange(chunk, splat[6], splat[7]));
      trail |= Bits(trails, q);
    }
    if (shiftCount_ > 0)
      shifts |= Bits(_mm_or_si128(_mm_cmpeq_epi8(chunk, splat[8]), _mm_cmpeq_epi8(chunk, splat[9])), q);
  }
#else
  // A short window (the end of a text) reads only its own bytes.
  for (size_t k = 0; k < n; ++k) {
    const uint64_t bit = uint64_t{1} << k;
    const unsigned char byte = bytes[k];
    if (InRange(byte, lead_[0].first, lead_[0].span) || InRange(byte, lead_[1].first, lead_[1].span)) lead |= bit;
    if (Trails(byte)) trail |= bit;
    for (int s = 0; s < shiftCount_; ++s)
      if (byte == shiftBytes_[s]) shifts |= bit;
  }
#endif
  const uint64_t valid = Below(n);
  lead &= anyLead_ ? valid : 0;
  trail &= anyTrail_ ? valid : 0;
  // A lead byte whose next byte trails; the byte after the window counts
  // only for a whole window.
  const uint64_t trailNext = (trail >> 1) | (n == kPairWindow && trailAfter ? uint64_t{1} << 63 : 0);
  const uint64_t candidates = lead & trailNext;
  // Runs of candidates, told apart by the parity of their first byte: adding
  // a run's first bit carries through the run and clears it.
  const uint64_t runStarts = candidates & ~(candidates << 1);
  const uint64_t evenRuns = candidates & ~(candidates + (runStarts & kEvenBits));
  const uint64_t pairs = (evenRuns & kEvenBits) | (candidates & ~evenRuns & ~kEvenBits);
  return PairWindow{pairs, ~(pairs << 1) & valid, shifts & valid};
}

void IndexWindow(const unsigned char* bytes, size_t n, uint64_t pairs, unsigned short (&indexes)[kPairWindow]) {
#ifdef __SSE2__
  // Eight units at a time: each lane's bit of pairs spread over the lane
  // selects the pair's code or the byte.
  const __m128i laneBits = _mm_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128);
  const __m128i zero = _mm_setzero_si128();
  const int chunks = static_cast<int>((n + 15) / 16);
  for (int q = 0; q < chunks; ++q) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * q));
    // The bytes one on. The last chunk takes them from its own: only a pair
    // that starts at the window's last byte reaches the byte after it, and
    // then that byte is its trail, read already (a text's last window holds
    // no such pair).
    __m128i second;
    if (q + 1 < chunks) {
      second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * q + 1));
    } else {
      second = _mm_srli_si128(first, 1);
      if (n == kPairWindow && (pairs >> 63) != 0)
        second = _mm_or_si128(second, _mm_slli_si128(_mm_cvtsi32_si128(bytes[kPairWindow]), 15));
    }
    const __m128i codes[2] = {_mm_unpacklo_epi8(second, first), _mm_unpackhi_epi8(second, first)};
    const __m128i alone[2] = {_mm_unpacklo_epi8(first, zero), _mm_unpackhi_epi8(first, zero)};
    for (int half = 0; half < 2; ++half) {
      const int lane0 = 16 * q + 8 * half;
      const __m128i bits = _mm_set1_epi16(static_cast<short>((pairs >> lane0) & 0xFF));
      const __m128i isPair = _mm_cmpeq_epi16(_mm_and_si128(bits, laneBits), laneBits);
      const __m128i index = _mm_or_si128(_mm_and_si128(isPair, codes[half]), _mm_andnot_si128(isPair, alone[half]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(indexes + lane0), index);
    }
  }
#else
  for (size_t k = 0; k < n; ++k)
    indexes[k] = static_cast<unsigned short>((pairs >> k) & 1 ? (bytes[k] << 8) | bytes[k + 1] : bytes[k]);
#endif
}

const PairWindowShaper* CataloguedShaperOf(const DoubleByteStructure& structure) {
  constexpr size_t kRows = sizeof kDoubleByteStructures / sizeof kDoubleByteStructures[0];
  struct Shapers {
    alignas(PairWindowShaper) unsigned char storage[kRows][sizeof(PairWindowShaper)];
    Shapers() {
      for (size_t row = 0; row < kRows; ++row) new (storage[row]) PairWindowShaper(kDoubleByteStructures[row]);
    }
    const PairWindowShaper* Row(size_t row) const { return reinterpret_cast<const PairWindowShaper*>(storage[row]); }
  };
  static const Shapers shapers;  // trivially destructible members: nothing to undo at exit
  for (size_t row = 0; row < kRows; ++row)
    if (&kDoubleByteStructures[row] == &structure) return shapers.Row(row);
  return nullptr;
}

}  // namespace zetv4
