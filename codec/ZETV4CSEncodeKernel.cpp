// UCS-2 to legacy text through a codec: one byte per single-byte code, lead
// and trail byte per double-byte code, the set's own LOW LINE or FULLWIDTH
// LOW LINE for a character it cannot hold. A result is single-byte or
// double-byte text, never both.
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "catalogue/ZETV4Codes.h"
#include "codec/ZETV4CSCodec.h"
#include "codec/ZETV4CSInverseCodes.h"
#include "codec/ZETV4CSSingleByteLookup.h"

namespace zetv4 {

// Eight units at a time where the processor has SSE2 (every x86-64 does).
size_t UnitsBeforeZero(const unsigned short* text, size_t length) {
  size_t end = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  for (; length - end >= 8; end += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + end));
    const unsigned zeros = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(units, zero)));
    if (zeros != 0) return end + static_cast<size_t>(__builtin_ctz(zeros)) / 2;
  }
#endif
  while (end < length && text[end] != 0) ++end;
  return end;
}

namespace {

// Text whose units are all below 0x100 and have single-byte codes, through
// the first page prepared for the vector lookup: units narrowed to bytes,
// looked up, the codes narrowed again. False (out of no use) at the first
// unit that is not such; the character loops below then decide.
constexpr size_t kPageChunk = 256;

#ifdef __SSE2__
// Bytes of eight units at a time; false when a unit is above 0xFF.
bool Narrow(const unsigned short* units, size_t count, unsigned char* bytes) {
  size_t i = 0;
  const __m128i zero = _mm_setzero_si128();
  for (; count - i >= 16; i += 16) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i + 8));
    const __m128i above = _mm_or_si128(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(above, zero)) != 0xFFFF) return false;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), _mm_packus_epi16(low, high));
  }
  for (; i < count; ++i) {
    if (units[i] > 0xFF) return false;
    bytes[i] = static_cast<unsigned char>(units[i]);
  }
  return true;
}
#else
bool Narrow(const unsigned short* units, size_t count, unsigned char* bytes) {
  for (size_t i = 0; i < count; ++i) {
    if (units[i] > 0xFF) return false;
    bytes[i] = static_cast<unsigned char>(units[i]);
  }
  return true;
}
#endif

bool EncodeOnFirstPage(const SingleByteLookup& page, const unsigned short* units, size_t count, unsigned char* out) {
  unsigned char bytes[kPageChunk];
  unsigned short codes[kPageChunk];
  for (size_t at = 0; at < count; at += kPageChunk) {
    const size_t n = count - at < kPageChunk ? count - at : kPageChunk;
    if (!Narrow(units + at, n, bytes)) return false;
    page.LookUp(bytes, n, codes);
    if (!Narrow(codes, n, out + at)) return false;  // a unit without a single-byte code
  }
  return true;
}

// The first page's codes of LF and NEL written over by each other's; false
// when one of them has no single-byte code (the character loops then decide).
bool SwapNewLines(const InverseCodes& codes, const unsigned short* units, size_t count, unsigned char* out) {
  for (size_t i = 0; i < count; ++i) {
    if (units[i] != kLineFeed && units[i] != kNextLine) continue;
    const InverseCode code = codes(units[i]);
    if (code.first != 0) return false;
    out[i] = code.second;
  }
  return true;
}

struct Writer {
  unsigned char* out;
  size_t n = 0;
  size_t substituted = 0;
};

// The rest of a single-width result from unit i on; false at a double-width character.
bool ConvertSingleWidth(const InverseCodes& codes, const unsigned short* text, size_t& i, size_t end,
                        const StandInBytes& replacement, Writer& w) {
  for (; i < end; ++i) {
    const InverseCode code = codes(text[i]);
    if (code.first == 0) {
      w.out[w.n++] = code.second;
    } else if (Unmappable(code)) {
      replacement.WriteAt(w.out, w.n);
      ++w.substituted;
    } else {
      return false;
    }
  }
  return true;
}

// The rest of a double-width result from unit i on; false at a single-width character.
bool ConvertDoubleWidth(const InverseCodes& codes, const unsigned short* text, size_t& i, size_t end,
                        const StandInBytes& replacement, Writer& w) {
  for (; i < end; ++i) {
    const InverseCode code = codes(text[i]);
    if (Unmappable(code)) {
      replacement.WriteAt(w.out, w.n);
      ++w.substituted;
      continue;
    }
    if (code.first == 0) return false;
    w.out[w.n] = code.first;
    w.out[w.n + 1] = code.second;
    w.n += 2;
  }
  return true;
}

bool Fail(EncodeOutcome& outcome, size_t at) {
  outcome.failedAt = at;
  return false;
}

}  // namespace

bool EncodeLegacyText(const EncodeCodec& codec, const unsigned short* units, size_t length, unsigned char* out,
                      EncodeOutcome& outcome) {
  outcome = EncodeOutcome{};
  if (length == 0) return true;
  if (codec.inverse == nullptr || units == nullptr || out == nullptr) return Fail(outcome, 0);

  const InverseCodes codes = InverseCodesOf(codec);
  StandInBytes singleReplacement, doubleReplacement;
  if (!StandInsOf(codec, singleReplacement, doubleReplacement)) return Fail(outcome, 0);

  const size_t end = UnitsBeforeZero(units, length);
  if (codec.firstPage != nullptr && end > 0 && EncodeOnFirstPage(*codec.firstPage, units, end, out) &&
      (codes.swapMask == 0 || SwapNewLines(codes, units, end, out))) {
    outcome.bytes = end;
    outcome.width = 1;
    return true;
  }
  Writer w{out};
  bool doubleWidth = false;
  if (codec.singleCodesOnly) {
    for (size_t i = 0; i < end; ++i) {
      const InverseCode code = codes(units[i]);
      if (code.first == 0) {
        w.out[w.n++] = code.second;
      } else {
        singleReplacement.WriteAt(w.out, w.n);
        ++w.substituted;
      }
    }
  } else if (end > 0) {
    size_t i = 0;
    if (Unmappable(codes(units[0]))) {
      // A leading run of unmappable characters takes the width of the first
      // mappable character after it; with none, single-byte replacements.
      size_t k = 1;
      while (k < end && Unmappable(codes(units[k]))) ++k;
      doubleWidth = k < end && DoubleWidth(codes(units[k]));
      for (size_t r = 0; r < k; ++r) (doubleWidth ? doubleReplacement : singleReplacement).WriteAt(w.out, w.n);
      w.substituted = k;
      i = k;
    } else {
      doubleWidth = DoubleWidth(codes(units[0]));
    }
    const bool converted = doubleWidth ? ConvertDoubleWidth(codes, units, i, end, doubleReplacement, w)
                                       : ConvertSingleWidth(codes, units, i, end, singleReplacement, w);
    if (!converted) return Fail(outcome, i);
  }

  outcome.bytes = w.n;
  outcome.width = doubleWidth ? 2 : 1;
  outcome.substituted = w.substituted;
  return true;
}

}  // namespace zetv4
