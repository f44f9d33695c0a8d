// Legacy text to UCS-2 through a codec, along the byte structure of the set:
// plain single-byte, single-byte EBCDIC (no shift bytes allowed), double-byte
// text whose lead and trail bytes tell a pair from a single byte, and EBCDIC
// double-byte text with shift-out and shift-in bytes.
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "catalogue/ZETV4Codes.h"
#include "codec/ZETV4CSCodec.h"
#include "codec/ZETV4CSPairWindows.h"
#include "codec/ZETV4CSSingleByteLookup.h"

namespace zetv4 {

namespace {

template <Restriction R>
inline unsigned short Restrict(unsigned short value) {
  if (R == Restriction::None || value <= kIso646Last) return value;
  if (R == Restriction::Iso646KeepKatakana && value >= kHalfwidthKatakanaFirst && value <= kHalfwidthKatakanaLast)
    return value;
  return kLowLine;
}

// The inputs of one conversion. The result buffer has room for one unit per
// input byte, the most any path can write, so the loops store without a
// capacity test.
struct Run {
  const unsigned char* bytes;
  size_t length;
  const DecodeCodec& codec;
  unsigned short* out;
  bool moreFollows;  // a character cut at length is left for the next call
  size_t* offsets;   // of each unit, when asked
};

// Bytes before the first 0 byte, at most length.
inline size_t TextLength(const unsigned char* bytes, size_t length) {
  const void* terminator = std::memchr(bytes, 0, length);
  return terminator == nullptr ? length : static_cast<size_t>(static_cast<const unsigned char*>(terminator) - bytes);
}

size_t CountUnits(const unsigned short* units, size_t count, unsigned short unit);

// What stands in on decoding, when not LOW LINE: the value, or none for Skip.
inline bool SubstituteValueOf(Substitute substitute, unsigned short& value) {
  value = substitute == Substitute::Sub ? 0x001A : 0xFFFD;
  return substitute != Substitute::Skip;
}

// Stores values. The stand-ins among them are the LOW LINE values that do not
// come from the set's own LOW LINE byte: counted once at the end, from the
// units written and the own LOW LINE bytes met. A tracking store (the plain
// passes that say where characters are) also notes the offset of the first
// stand-in and, when asked, of every unit; the loops that fill it stop once
// the first stand-in is found when that is all they are asked for. When the
// codec's stand-in is not LOW LINE, a tracking store writes that instead (or
// nothing) and counts the stand-ins itself, and runs to the end.
template <bool kTrack>
class Store {
 public:
  Store(unsigned short* out, const DecodeCodec& codec, size_t* offsets = nullptr)
      : out_(out),
        offsets_(offsets),
        ownLowLine_(codec.lowLineByte),
        ownIsLowLine_(codec.table[codec.lowLineByte] == kLowLine),
        rewrites_(kTrack && codec.options.substitute != Substitute::LowLine),
        writesSubstitute_(SubstituteValueOf(codec.options.substitute, substitute_)) {}

  void Pair(size_t at, unsigned short value) { Put(at, value, value == kLowLine); }
  template <Restriction R>
  void Single(size_t at, unsigned char byte, unsigned short value) {
    owns_ += byte == ownLowLine_;
    const unsigned short restricted = Restrict<R>(value);
    Put(at, restricted, restricted == kLowLine && !(byte == ownLowLine_ && ownIsLowLine_));
  }
  void StandIn(size_t at) { Put(at, kLowLine, true); }
  // A shift byte out of place that is left out: a stand-in without a unit.
  void Dropped(size_t at) {
    ++dropped_;
    if (kTrack && first_ == kNoSubstitute) first_ = at;
  }
  // A tracking pass that only looks for the first stand-in has found it.
  bool FoundAll() const { return kTrack && offsets_ == nullptr && !rewrites_ && first_ != kNoSubstitute; }

  // For loops that store many values themselves: where the next value goes,
  // and how many they stored, of which how many from the own LOW LINE byte.
  unsigned short* Next() const { return out_ + n_; }
  void Stored(size_t units, size_t owns) {
    n_ += units;
    owns_ += owns;
  }
  unsigned char OwnLowLine() const { return ownLowLine_; }

  bool Finish(DecodeOutcome& outcome, bool shiftedOut, size_t read) const {
    outcome.units = n_;
    outcome.substituted =
        (rewrites_ ? standIns_ : CountUnits(out_, n_, kLowLine) - (ownIsLowLine_ ? owns_ : 0)) + dropped_;
    outcome.shiftedOut = shiftedOut;
    outcome.read = read;
    if (kTrack) outcome.firstSubstitute = first_;
    return true;
  }

 private:
  void Put(size_t at, unsigned short value, bool standIn) {
    if (kTrack) {
      if (standIn) {
        ++standIns_;
        if (first_ == kNoSubstitute) first_ = at;
        if (rewrites_) {
          if (!writesSubstitute_) return;
          value = substitute_;
        }
      }
      if (offsets_ != nullptr) offsets_[n_] = at;
    }
    out_[n_++] = value;
  }

  unsigned short* out_;
  size_t* offsets_;
  size_t first_ = kNoSubstitute;
  unsigned char ownLowLine_;
  bool ownIsLowLine_;
  bool rewrites_;
  unsigned short substitute_;
  bool writesSubstitute_;
  size_t n_ = 0;
  size_t owns_ = 0;
  size_t dropped_ = 0;
  size_t standIns_ = 0;
};

inline bool RecoversShifts(const DecodeCodec& codec) { return codec.options.misplacedShift == MisplacedShift::Recover; }

// NewLine::SwapLfNl: NL (0x15) reads as LF and LF (0x25) as NEL where the
// table reads them the other way round (EBCDIC text, no restriction).
constexpr unsigned char kEbcdicNewLineByte = 0x15;
constexpr unsigned char kEbcdicLineFeedByte = 0x25;
constexpr unsigned short kLineFeedUnit = 0x000A;
constexpr unsigned short kNextLineUnit = 0x0085;

template <Restriction R>
inline bool SwapsNewLines(const DecodeCodec& codec) {
  return R == Restriction::None && codec.ebcdic && codec.options.newLine == NewLine::SwapLfNl;
}

inline unsigned short SwappedNewLine(unsigned char byte, unsigned short value) {
  if (byte == kEbcdicNewLineByte && value == kNextLineUnit) return kLineFeedUnit;
  if (byte == kEbcdicLineFeedByte && value == kLineFeedUnit) return kNextLineUnit;
  return value;
}

inline bool Fail(DecodeOutcome& outcome, size_t at) {
  outcome.failedAt = at;
  outcome.read = at;
  return false;
}

// ---- single-byte text

// Short texts (fields) take one pass that converts, notes a forbidden code
// and counts LOW LINE values; a text that fails is walked again to find where.
template <Restriction R>
bool LookUpSingleBytes(const unsigned char* bytes, size_t end, const unsigned short* table, unsigned short* out,
                       size_t& lowLines) {
  bool failed = false;
  size_t count = 0;
  for (size_t i = 0; i < end; ++i) {
    const unsigned short value = table[bytes[i]];
    failed |= value == kForbiddenCode;
    const unsigned short restricted = Restrict<R>(value);
    count += restricted == kLowLine;
    out[i] = restricted;
  }
  lowLines = count;
  return !failed;
}

// Long texts fold the restriction into a prepared copy of the 256 entries,
// which also tells whether any code is forbidden and whether any stands in:
// the loop is then a plain table lookup, run on the vector units where the
// processor has them, and only text that can hold a stand-in is counted.
constexpr size_t kFoldedTableFrom = 512;

size_t CountOf(const unsigned char* bytes, size_t count, unsigned char byte);

template <Restriction R>
bool LookUpSingleBytesFolded(const unsigned char* bytes, size_t end, const unsigned short* table,
                             unsigned char ownLowLine, unsigned short* out, size_t& lowLines) {
  const SingleByteLookup lookup(table, R);
  if (lookup.HasForbiddenCode()) return LookUpSingleBytes<R>(bytes, end, table, out, lowLines);
  const unsigned short* folded = lookup.Entries();
  bool anyStandIn = false;
  for (int code = 0; code < 256; ++code)
    anyStandIn |= folded[code] == kLowLine && !(code == ownLowLine && table[code] == kLowLine);
  lookup.LookUp(bytes, end, out);
  // Without a code that stands in, every LOW LINE is the set's own.
  lowLines = anyStandIn ? CountUnits(out, end, kLowLine) : 0;
  return true;
}

// Counting passes over long texts, sixteen bytes at a time where the
// processor has SSE2 (every x86-64 does); lanes count up to 255 and are
// added up before they can overflow.
#ifdef __SSE2__
size_t SumLanes(__m128i lanes) {
  const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
  return static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
}
#endif

size_t CountUnits(const unsigned short* units, size_t count, unsigned short unit) {
  size_t total = 0;
  size_t i = 0;
#ifdef __SSE2__
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
  while (count - i >= 8) {
    __m128i lanes = _mm_setzero_si128();  // eight 16-bit counts, each at most 255 per block
    for (int round = 0; round < 255 && count - i >= 8; ++round, i += 8) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
      lanes = _mm_sub_epi16(lanes, _mm_cmpeq_epi16(block, wanted));
    }
    total += SumLanes(lanes);
  }
#endif
  for (; i < count; ++i) total += units[i] == unit;
  return total;
}

size_t CountOf(const unsigned char* bytes, size_t count, unsigned char byte) {
  size_t total = 0;
  size_t i = 0;
#ifdef __SSE2__
  const __m128i wanted = _mm_set1_epi8(static_cast<char>(byte));
  while (count - i >= 16) {
    __m128i lanes = _mm_setzero_si128();  // sixteen 8-bit counts
    for (int round = 0; round < 255 && count - i >= 16; ++round, i += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(block, wanted));
    }
    total += SumLanes(lanes);
  }
#endif
  for (; i < count; ++i) total += bytes[i] == byte;
  return total;
}

size_t FirstRefusedSingleByte(const unsigned char* bytes, size_t end, const unsigned short* table, bool ebcdic) {
  size_t i = 0;
  while (i < end && table[bytes[i]] != kForbiddenCode && !(ebcdic && (bytes[i] == kShiftOut || bytes[i] == kShiftIn)))
    ++i;
  return i;
}

// Offset of the first 0 byte, or in EBCDIC text also of the first shift
// byte, in bytes[0, length); length when there is none. One pass for all
// three bytes, sixteen at a time.
template <bool kEbcdic>
size_t FirstEndOrShift(const unsigned char* bytes, size_t length) {
  if (!kEbcdic) return TextLength(bytes, length);
  size_t i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i shiftOut = _mm_set1_epi8(static_cast<char>(kShiftOut));
  const __m128i shiftIn = _mm_set1_epi8(static_cast<char>(kShiftIn));
  for (; length - i >= 16; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    const __m128i found = _mm_or_si128(_mm_cmpeq_epi8(block, zero), _mm_or_si128(_mm_cmpeq_epi8(block, shiftOut),
                                                                                 _mm_cmpeq_epi8(block, shiftIn)));
    const unsigned where = static_cast<unsigned>(_mm_movemask_epi8(found));
    if (where != 0) return i + static_cast<size_t>(__builtin_ctz(where));
  }
#endif
  for (; i < length; ++i)
    if (bytes[i] == 0 || bytes[i] == kShiftOut || bytes[i] == kShiftIn) return i;
  return length;
}

// A table prepared without a forbidden code: block by block, so that a long
// text is scanned for its end (and shift bytes), looked up and counted while
// the block is still in the first-level cache. Stand-ins are counted only
// where some code other than the set's own LOW LINE byte gives LOW LINE.
constexpr size_t kSingleByteBlock = 8192;

template <bool kEbcdic>
bool ConvertSingleBytePrepared(const Run& run, const SingleByteLookup& prepared, DecodeOutcome& outcome) {
  const unsigned char* bytes = run.bytes;
  const unsigned char own = run.codec.lowLineByte;
  const bool ownIsLowLine = run.codec.table[own] == kLowLine;
  // LOW LINE from the own byte is none (unless the restriction made it so),
  // and shift bytes never reach the lookup in EBCDIC text.
  const unsigned short* entries = prepared.Entries();
  const int notStandingIn = (ownIsLowLine ? 1 : 0) +
                            (kEbcdic ? (entries[kShiftOut] == kLowLine) + (entries[kShiftIn] == kLowLine) : 0);
  const bool mayStandIn = prepared.LowLineCount() > notStandingIn;
  size_t i = 0, substituted = 0;
  while (i < run.length) {
    const size_t block = run.length - i < kSingleByteBlock ? run.length - i : kSingleByteBlock;
    const size_t stop = FirstEndOrShift<kEbcdic>(bytes + i, block);
    prepared.LookUp(bytes + i, stop, run.out + i);
    if (mayStandIn) {
      const size_t lowLines = CountUnits(run.out + i, stop, kLowLine);
      substituted += lowLines - (lowLines > 0 && ownIsLowLine ? CountOf(bytes + i, stop, own) : 0);
    }
    i += stop;
    if (stop < block) {
      if (bytes[i] == 0) break;
      // A shift byte in single-byte EBCDIC text.
      if (!RecoversShifts(run.codec)) return Fail(outcome, i);
      run.out[i++] = kLowLine;
      ++substituted;
    }
  }
  outcome.units = i;
  outcome.substituted = substituted;
  outcome.shiftedOut = false;
  outcome.read = i;
  return true;
}

template <Restriction R, bool kEbcdic>
bool ConvertSingleByte(const Run& run, DecodeOutcome& outcome) {
  const SingleByteLookup* prepared = run.codec.prepared;
  if (prepared != nullptr && !prepared->HasForbiddenCode())
    return ConvertSingleBytePrepared<kEbcdic>(run, *prepared, outcome);
  const unsigned char* bytes = run.bytes;
  const unsigned short* table = run.codec.table;
  const unsigned char own = run.codec.lowLineByte;
  const size_t end = TextLength(bytes, run.length);
  const bool hasShifts =
      kEbcdic && (std::memchr(bytes, kShiftOut, end) != nullptr || std::memchr(bytes, kShiftIn, end) != nullptr);
  const bool recovers = hasShifts && RecoversShifts(run.codec);
  if (hasShifts && !recovers) return Fail(outcome, FirstRefusedSingleByte(bytes, end, table, true));
  size_t lowLines = 0;
  const bool converted = end < kFoldedTableFrom
                             ? LookUpSingleBytes<R>(bytes, end, table, run.out, lowLines)
                             : LookUpSingleBytesFolded<R>(bytes, end, table, own, run.out, lowLines);
  if (!converted) return Fail(outcome, FirstRefusedSingleByte(bytes, end, table, kEbcdic && !recovers));
  if (recovers) {  // each shift byte stands in as LOW LINE
    for (size_t k = 0; k < end; ++k) {
      if (bytes[k] != kShiftOut && bytes[k] != kShiftIn) continue;
      lowLines += run.out[k] != kLowLine;
      run.out[k] = kLowLine;
    }
  }
  // The set's own LOW LINE byte converts to LOW LINE without standing in.
  const size_t ownLowLines = lowLines > 0 && table[own] == kLowLine ? CountOf(bytes, end, own) : 0;
  outcome.units = end;
  outcome.substituted = lowLines - ownLowLines;
  outcome.shiftedOut = false;
  outcome.read = end;
  return true;
}

// Single-byte text converted: unit i is byte i, so the first stand-in is the
// first LOW LINE that is not the set's own byte, and the offsets are plain.
// Stand-ins of another value are written over, or left out.
__attribute__((noinline)) void NoteSingleBytes(const Run& run, DecodeOutcome& outcome) {
  const unsigned char own = run.codec.lowLineByte;
  const bool ownIsLowLine = run.codec.table[own] == kLowLine;
  auto standsIn = [&](size_t i) { return run.out[i] == kLowLine && !(run.bytes[i] == own && ownIsLowLine); };
  if (outcome.substituted > 0) {
    size_t i = 0;
    while (!standsIn(i)) ++i;
    outcome.firstSubstitute = i;
  }
  const Substitute substitute = run.codec.options.substitute;
  if (outcome.substituted > 0 && substitute != Substitute::LowLine) {
    unsigned short value;
    const bool written = SubstituteValueOf(substitute, value);
    size_t n = 0;
    for (size_t i = 0; i < outcome.units; ++i) {
      if (standsIn(i)) {
        if (!written) continue;
        run.out[i] = value;
      }
      if (run.offsets != nullptr) run.offsets[n] = i;
      run.out[n++] = run.out[i];
    }
    outcome.units = n;
    return;
  }
  if (run.offsets != nullptr)
    for (size_t i = 0; i < outcome.units; ++i) run.offsets[i] = i;
}

// ---- double-byte text without shift bytes

inline bool Is(unsigned char flags, unsigned char which) { return (flags & which) != 0; }

// What an EUC single shift at i stands for, when its byte has no single-byte
// value of its own: the bytes of its code, read as one character. A shift
// byte not followed as its code set asks is one LOW LINE alone.
struct EucCode {
  size_t taken;          // bytes of the code
  bool standIn;          // one LOW LINE: a code the table cannot hold
  unsigned short value;  // else the table's value of its two-byte code
  bool cut;              // the text ended where the code needed a byte
};

// The code at i as the bytes up to end give it. A byte the code needs that
// lies at end or beyond leaves the shift byte alone, marked cut.
EucCode ReadEucSingleShift(const Run& run, size_t i, size_t end) {
  const unsigned char* bytes = run.bytes;
  const unsigned short* table = run.codec.table;
  bool cut = false;
  auto code = [&](size_t at, ByteRange range) {
    cut = at >= end;
    return !cut && InRange(range, bytes[at]);
  };
  const EucCode alone{1, true, kLowLine, false};
  auto orCut = [&](const EucCode& read) { return cut ? EucCode{1, true, kLowLine, true} : read; };
  if (bytes[i] == kEucSingleShift3)
    return orCut(code(i + 1, kEucCodeBytes) && code(i + 2, kEucCodeBytes) ? EucCode{3, true, kLowLine, false} : alone);
  if (run.codec.euc == EucKind::Japanese) {
    if (!code(i + 1, kEucCodeBytes)) return orCut(alone);
    return EucCode{2, false, table[(kEucSingleShift2 << 8) | bytes[i + 1]], false};
  }
  // EUC-TW: a plane and two code bytes; plane 1 is the table's own two-byte code.
  if (!code(i + 1, kEucTwPlaneBytes) || !code(i + 2, kEucCodeBytes) || !code(i + 3, kEucCodeBytes))
    return orCut(alone);
  if (bytes[i + 1] != kEucTwPlane1) return EucCode{4, true, kLowLine, false};
  return EucCode{4, false, table[(bytes[i + 2] << 8) | bytes[i + 3]], false};
}

// A lead byte followed by a trail byte is one character: its entry, or one
// LOW LINE for both bytes. A byte that is a single-byte character of the
// table reads as that character when the pair it heads has no value, as it
// always has; so does a lead byte without a trail byte after it.
//
// The character at i, byte by byte; where the next one starts, kFailed
// (outcome says where), or kLeftForNext when the text is open (more
// follows after end) and ends inside the character.
constexpr size_t kFailed = ~size_t{0};
constexpr size_t kLeftForNext = kFailed - 1;

inline size_t Failed(DecodeOutcome& outcome, size_t at) {
  outcome.failedAt = at;
  outcome.read = at;
  return kFailed;
}

template <Restriction R, bool kTrack>
inline size_t DecodeOneCharacter(const Run& run, size_t i, size_t end, bool open, Store<kTrack>& store,
                                 DecodeOutcome& outcome) {
  const unsigned char* bytes = run.bytes;
  const unsigned short* table = run.codec.table;
  const unsigned char* classes = run.codec.classes->of;
  const unsigned char byte = bytes[i];
  const unsigned char flags = classes[byte];
  if (Is(flags, kSingleShiftByte) && table[byte] == kLowLine) {
    const EucCode code = ReadEucSingleShift(run, i, end);
    if (code.cut && open) return kLeftForNext;
    if (code.standIn) {
      store.StandIn(i);
    } else {
      if (code.value == kForbiddenCode) return Failed(outcome, i);
      store.Pair(i, code.value);
    }
    return i + code.taken;
  }
  if (Is(flags, kLeadByte) && i + 1 == end && open) return kLeftForNext;
  if (Is(flags, kLeadByte) && i + 1 < end && Is(classes[bytes[i + 1]], kTrailByte)) {
    const unsigned short pair = table[(byte << 8) | bytes[i + 1]];
    if (pair == kForbiddenCode) return Failed(outcome, i);
    if (pair != kLowLine || table[byte] == kLowLine) {
      store.Pair(i, pair);
      return i + 2;
    }
  }
  const unsigned short single = table[byte];
  if (single == kForbiddenCode) return Failed(outcome, i);
  store.template Single<R>(i, byte, single);
  return i + 1;
}

// The same rules, 64 bytes at a time where the set's structure gives its
// byte ranges (ZETV4CSPairWindows.h): each window's pairs are known before
// its characters are looked up, so the loop over them neither waits on the
// previous character nor guesses its width. A character that the windows do
// not decide alone (an EUC single shift, a pair without a value whose lead
// byte is a character of its own, a forbidden code) is left to
// DecodeOneCharacter: the windows stop before it and return where it starts.
// In open text (more follows after end) so is the last window: whether its
// last byte leads a pair is not known yet.
template <Restriction R>
size_t DecodeWindows(const Run& run, const PairWindowShaper& shaper, size_t i, size_t end, bool open,
                     Store<false>& store) {
  const unsigned char* bytes = run.bytes;
  const unsigned short* table = run.codec.table;
  // Values by the pair bit: a single byte's from the entries with the
  // restriction folded in (the forbidden code kept), a pair's from the table.
  unsigned short restrictedHere[R == Restriction::None ? 1 : 256];
  const unsigned short* singles = table;
  if constexpr (R != Restriction::None) {
    if (run.codec.prepared != nullptr) {
      singles = run.codec.prepared->Entries();
    } else {
      for (int code = 0; code < 256; ++code)
        restrictedHere[code] = table[code] == kForbiddenCode ? kForbiddenCode : Restrict<R>(table[code]);
      singles = restrictedHere;
    }
  }
  const unsigned short* const valuesOf[2] = {singles, table};
  // The last window of a text, copied where the windows would read past
  // the caller's bytes.
  unsigned char last[kPairWindow] = {};
  while (i < end) {
    const size_t left = end - i;
    const unsigned char* window = bytes + i;
    size_t n = kPairWindow;
    bool trailAfter = false;
    if (left > kPairWindow) {
      trailAfter = shaper.Trails(bytes[i + kPairWindow]);
    } else {
      if (open) return i;
      n = left;
      // Read in place when the caller's bytes reach the last chunk's end.
      if (run.length - i < (n + 15) / 16 * 16) {
        std::memcpy(last, window, n);
        window = last;
      }
    }
    const PairWindow shape = shaper.Shape(window, n, trailAfter);
    uint64_t starts = shape.starts;
    // An EUC single shift that starts a character ends the window before it.
    const uint64_t shiftStarts = shape.starts & shape.shifts;
    size_t next = n == kPairWindow ? kPairWindow + static_cast<size_t>(shape.pairs >> 63) : n;
    if (shiftStarts != 0) {
      next = static_cast<size_t>(__builtin_ctzll(shiftStarts));
      starts &= (uint64_t{1} << next) - 1;
    }
    unsigned short indexes[kPairWindow];
    IndexWindow(window, n, shape.pairs, indexes);
    unsigned short* out = store.Next();
    size_t stored = 0, owns = 0;
    for (; starts != 0; starts &= starts - 1) {
      const unsigned k = static_cast<unsigned>(__builtin_ctzll(starts));
      const unsigned index = indexes[k];
      const bool pair = ((shape.pairs >> k) & 1) != 0;
      const unsigned short value = R == Restriction::None ? table[index] : valuesOf[pair][index];
      if (__builtin_expect(value == kLowLine || value == kForbiddenCode, 0)) {
        const unsigned char first = window[k];
        if (value == kForbiddenCode || (pair && table[first] != kLowLine)) {
          next = k;
          break;
        }
        owns += !pair && first == store.OwnLowLine();
      }
      out[stored++] = value;
    }
    store.Stored(stored, owns);
    i += next;
    if (next < n) return i;
  }
  return i;
}

// Pairs by the 64-byte windows where the structure is known, except on a
// tracking pass, which goes byte by byte to say where each character is.
template <Restriction R, bool kTrack>
bool ConvertTableDecided(const Run& run, DecodeOutcome& outcome) {
  const size_t end = TextLength(run.bytes, run.length);
  const bool open = run.moreFollows && end == run.length;  // a 0 byte ends the text
  Store<kTrack> store(run.out, run.codec, run.offsets);
  size_t i = 0;
  if constexpr (!kTrack) {
    if (run.codec.structure != nullptr) {
      const PairWindowShaper* catalogued = CataloguedShaperOf(*run.codec.structure);
      const PairWindowShaper& shaper = catalogued != nullptr ? *catalogued : PairWindowShaper(*run.codec.structure);
      while (i < end) {
        i = DecodeWindows<R>(run, shaper, i, end, open, store);
        if (i >= end) break;
        const size_t next = DecodeOneCharacter<R>(run, i, end, open, store, outcome);
        if (next == kFailed) return false;
        if (next == kLeftForNext) break;
        i = next;
      }
      return store.Finish(outcome, false, i);
    }
  }
  while (i < end && !store.FoundAll()) {
    const size_t next = DecodeOneCharacter<R>(run, i, end, open, store, outcome);
    if (next == kFailed) return false;
    if (next == kLeftForNext) break;
    i = next;
  }
  return store.Finish(outcome, false, i);
}

// ---- EBCDIC double-byte text: SO and SI switch; trail bytes are never
// taken for shift bytes.

// Recovering from shift bytes out of place (MisplacedShift::Recover), a
// shift-in in single-byte state and a shift-out in double-byte state are left
// out, a shift-out that no code follows at the end too, and a lead byte whose
// trail is a shift-in, or that ends the text alone, stands in on its own;
// each counts as a stand-in.
// kChoices: the codec recovers from shift bytes or swaps line ends; the
// common loop without either tests for neither.
template <Restriction R, bool kTrack, bool kChoices>
bool ConvertShifted(const Run& run, DecodeOutcome& outcome, bool doubleByte) {
  const unsigned char* bytes = run.bytes;
  const unsigned short* table = run.codec.table;
  const size_t length = run.length;
  const bool recovers = kChoices && RecoversShifts(run.codec);
  const bool swapsNewLines = kChoices && SwapsNewLines<R>(run.codec);
  Store<kTrack> store(run.out, run.codec, run.offsets);
  size_t i = 0;
  while (i + 1 < length) {
    if (store.FoundAll()) return store.Finish(outcome, doubleByte, i);
    if (!doubleByte) {
      const unsigned char byte = bytes[i];
      if (byte == 0) return store.Finish(outcome, false, i);
      if (byte == kShiftOut) {
        doubleByte = true;
        ++i;
        continue;
      }
      if (byte == kShiftIn) {
        if (!recovers) return Fail(outcome, i);
        store.Dropped(i++);
        continue;
      }
      unsigned short single = table[byte];
      if (single == kForbiddenCode) return Fail(outcome, i);
      if (swapsNewLines) single = SwappedNewLine(byte, single);
      store.template Single<R>(i, byte, single);
      ++i;
    } else {
      const unsigned lead = bytes[i];
      const unsigned trail = bytes[i + 1];
      if (lead == 0) return Fail(outcome, i);
      if (trail == 0) {
        if (lead != kShiftIn) return Fail(outcome, i);
        return store.Finish(outcome, false, i + 1);
      }
      if (lead == kShiftOut) {
        if (!recovers) return Fail(outcome, i);
        store.Dropped(i++);
        continue;
      }
      if (lead == kShiftIn) {
        doubleByte = false;
        ++i;
        continue;
      }
      if (trail == kShiftIn && recovers) {
        store.StandIn(i++);
        continue;
      }
      const unsigned short pair = table[(lead << 8) | trail];
      if (pair == kForbiddenCode) return Fail(outcome, i);
      store.Pair(i, pair);
      i += 2;
    }
  }
  // At most one byte is left. A final shift-in may be missing. In open text
  // (more follows) a lone byte of a pair, or a shift-out that no code follows
  // yet, is left for the next call.
  if (i < length && bytes[i] != 0) {
    const unsigned char byte = bytes[i];
    if (doubleByte) {
      if (byte == kShiftIn) {
        doubleByte = false;
      } else if (run.moreFollows) {
        return store.Finish(outcome, true, i);
      } else if (!recovers) {
        return Fail(outcome, i);
      } else if (byte == kShiftOut) {
        store.Dropped(i);
      } else {
        store.StandIn(i);
      }
    } else {
      if (byte == kShiftOut && run.moreFollows) return store.Finish(outcome, false, i);
      if ((byte == kShiftOut || byte == kShiftIn) && recovers) {
        store.Dropped(i);
        return store.Finish(outcome, false, i + 1);
      }
      if (byte == kShiftOut || byte == kShiftIn) return Fail(outcome, i);
      unsigned short single = table[byte];
      if (single == kForbiddenCode) return Fail(outcome, i);
      if (swapsNewLines) single = SwappedNewLine(byte, single);
      store.template Single<R>(i, byte, single);
    }
    ++i;
  }
  return store.Finish(outcome, doubleByte, i);
}

template <Restriction R, bool kTrack>
bool ConvertDoubleByte(const Run& run, DecodeOutcome& outcome, bool startsShiftedOut) {
  if (run.codec.ebcdic) {
    return RecoversShifts(run.codec) || SwapsNewLines<R>(run.codec)
               ? ConvertShifted<R, kTrack, true>(run, outcome, startsShiftedOut)
               : ConvertShifted<R, kTrack, false>(run, outcome, startsShiftedOut);
  }
  return ConvertTableDecided<R, kTrack>(run, outcome);
}

// Double-byte text takes its fast paths, and a plain second pass up to the
// first stand-in when there is one; asked for the offset of every unit, one
// plain pass does it all.
template <Restriction R>
bool ConvertAlong(const Run& run, DecodeOutcome& outcome, bool startsShiftedOut) {
  const DecodeCodec& codec = run.codec;
  if (codec.width == 1) {
    const bool converted =
        codec.ebcdic ? ConvertSingleByte<R, true>(run, outcome) : ConvertSingleByte<R, false>(run, outcome);
    if (converted && SwapsNewLines<R>(codec)) {  // unit i is byte i
      for (size_t i = 0; i < outcome.units; ++i) run.out[i] = SwappedNewLine(run.bytes[i], run.out[i]);
    }
    if (converted && (outcome.substituted > 0 || run.offsets != nullptr)) NoteSingleBytes(run, outcome);
    return converted;
  }
  if (run.offsets != nullptr) return ConvertDoubleByte<R, true>(run, outcome, startsShiftedOut);
  if (!ConvertDoubleByte<R, false>(run, outcome, startsShiftedOut)) return false;
  if (outcome.substituted > 0) {
    // The same units again, up to the first stand-in (to the end when the
    // stand-ins are written as another value or left out).
    DecodeOutcome tracked;
    ConvertDoubleByte<R, true>(run, tracked, startsShiftedOut);
    outcome.firstSubstitute = tracked.firstSubstitute;
    if (codec.options.substitute != Substitute::LowLine) outcome.units = tracked.units;
  }
  return true;
}

}  // namespace

bool DecodeLegacyText(const DecodeCodec& codec, const unsigned char* bytes, size_t length, unsigned short* out,
                      DecodeOutcome& outcome, const DecodeCall& call) {
  outcome = DecodeOutcome{};
  const bool startsShiftedOut = call.startsShiftedOut && codec.ebcdic && codec.width != 1;
  outcome.shiftedOut = startsShiftedOut;
  if (length == 0) return true;
  if (codec.table == nullptr || bytes == nullptr || out == nullptr) return false;
  if (codec.width != 1 && !codec.ebcdic && codec.classes == nullptr) return false;
  const Run run{bytes, length, codec, out, call.moreFollows, call.unitOffsets};
  switch (codec.restriction) {
    case Restriction::None:
      return ConvertAlong<Restriction::None>(run, outcome, startsShiftedOut);
    case Restriction::Iso646:
      return ConvertAlong<Restriction::Iso646>(run, outcome, startsShiftedOut);
    case Restriction::Iso646KeepKatakana:
      return ConvertAlong<Restriction::Iso646KeepKatakana>(run, outcome, startsShiftedOut);
  }
  return false;
}

}  // namespace zetv4
