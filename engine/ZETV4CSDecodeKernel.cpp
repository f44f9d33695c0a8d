// Legacy text to UCS-2 through a codec, along the byte structure of the set:
// plain single-byte, single-byte EBCDIC (no shift bytes allowed), double-byte
// text whose lead and trail bytes tell a pair from a single byte, and EBCDIC
// double-byte text with shift-out and shift-in bytes.
#include <cstring>

#include "catalogue/ZETV4Codes.h"
#include "engine/ZETV4CSCodec.h"
#include "engine/ZETV4CSSingleByteLookup.h"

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
};

// Bytes before the first 0 byte, at most length.
inline size_t TextLength(const unsigned char* bytes, size_t length) {
  const void* terminator = std::memchr(bytes, 0, length);
  return terminator == nullptr ? length : static_cast<size_t>(static_cast<const unsigned char*>(terminator) - bytes);
}

// Stores values and counts the stand-ins among them: a LOW LINE that does
// not come from the set's own LOW LINE byte.
class Store {
 public:
  Store(unsigned short* out, const DecodeCodec& codec) : out_(out), codec_(codec) {}

  void Pair(unsigned short value) {
    substituted_ += value == kLowLine;
    out_[n_++] = value;
  }
  template <Restriction R>
  void Single(unsigned char byte, unsigned short value) {
    const unsigned short restricted = Restrict<R>(value);
    substituted_ += restricted == kLowLine && !(byte == codec_.lowLineByte && value == kLowLine);
    out_[n_++] = restricted;
  }
  void StandIn() {
    ++substituted_;
    out_[n_++] = kLowLine;
  }

  bool Finish(DecodeOutcome& outcome, bool shiftedOut) const {
    outcome.units = n_;
    outcome.substituted = substituted_;
    outcome.shiftedOut = shiftedOut;
    return true;
  }

 private:
  unsigned short* out_;
  const DecodeCodec& codec_;
  size_t n_ = 0;
  size_t substituted_ = 0;
};

inline bool Fail(DecodeOutcome& outcome, size_t at) {
  outcome.failedAt = at;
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

size_t CountUnits(const unsigned short* units, size_t count, unsigned short unit);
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

// Counts in narrow lanes, a block at a time, so that the loops vectorise.
size_t CountUnits(const unsigned short* units, size_t count, unsigned short unit) {
  size_t total = 0;
  while (count > 0) {
    const size_t block = count < 0xFFFF ? count : 0xFFFF;
    unsigned short inBlock = 0;
    for (size_t i = 0; i < block; ++i) inBlock = static_cast<unsigned short>(inBlock + (units[i] == unit));
    total += inBlock;
    units += block;
    count -= block;
  }
  return total;
}

size_t CountOf(const unsigned char* bytes, size_t count, unsigned char byte) {
  size_t total = 0;
  while (count > 0) {
    const size_t block = count < 0xFF ? count : 0xFF;
    unsigned char inBlock = 0;
    for (size_t i = 0; i < block; ++i) inBlock = static_cast<unsigned char>(inBlock + (bytes[i] == byte));
    total += inBlock;
    bytes += block;
    count -= block;
  }
  return total;
}

size_t FirstRefusedSingleByte(const unsigned char* bytes, size_t end, const unsigned short* table, bool ebcdic) {
  size_t i = 0;
  while (i < end && table[bytes[i]] != kForbiddenCode && !(ebcdic && (bytes[i] == kShiftOut || bytes[i] == kShiftIn)))
    ++i;
  return i;
}

template <Restriction R, bool kEbcdic>
bool ConvertSingleByte(const Run& run, DecodeOutcome& outcome) {
  const unsigned char* bytes = run.bytes;
  const unsigned short* table = run.codec.table;
  const unsigned char own = run.codec.lowLineByte;
  const size_t end = TextLength(bytes, run.length);
  if (kEbcdic && (std::memchr(bytes, kShiftOut, end) != nullptr || std::memchr(bytes, kShiftIn, end) != nullptr))
    return Fail(outcome, FirstRefusedSingleByte(bytes, end, table, true));
  size_t lowLines = 0;
  const bool converted = end < kFoldedTableFrom
                             ? LookUpSingleBytes<R>(bytes, end, table, run.out, lowLines)
                             : LookUpSingleBytesFolded<R>(bytes, end, table, own, run.out, lowLines);
  if (!converted) return Fail(outcome, FirstRefusedSingleByte(bytes, end, table, kEbcdic));
  // The set's own LOW LINE byte converts to LOW LINE without standing in.
  const size_t ownLowLines = lowLines > 0 && table[own] == kLowLine ? CountOf(bytes, end, own) : 0;
  outcome.units = end;
  outcome.substituted = lowLines - ownLowLines;
  outcome.shiftedOut = false;
  return true;
}

// ---- double-byte text without shift bytes

inline bool Is(unsigned char flags, unsigned char which) { return (flags & which) != 0; }

// An EUC single shift at i whose byte has no single-byte value of its own:
// the bytes of its code, stored as one character. 1 when the shift byte is
// not followed as its code set asks (one LOW LINE alone), 0 for a forbidden code.
size_t ConvertEucSingleShift(const Run& run, size_t i, size_t end, Store& store) {
  const unsigned char* bytes = run.bytes;
  const unsigned short* table = run.codec.table;
  auto code = [&](size_t at, ByteRange range) { return at < end && InRange(range, bytes[at]); };
  if (bytes[i] == kEucSingleShift3) {
    if (!code(i + 1, kEucCodeBytes) || !code(i + 2, kEucCodeBytes)) return (store.StandIn(), 1);
    store.StandIn();  // a code of three bytes, which the table cannot hold
    return 3;
  }
  if (run.codec.euc == EucKind::Japanese) {
    if (!code(i + 1, kEucJpKatakanaBytes)) return (store.StandIn(), 1);
    const unsigned short pair = table[(kEucSingleShift2 << 8) | bytes[i + 1]];
    if (pair == kForbiddenCode) return 0;
    store.Pair(pair);
    return 2;
  }
  // EUC-TW: a plane and two code bytes; plane 1 is the table's own two-byte code.
  if (!code(i + 1, kEucTwPlaneBytes) || !code(i + 2, kEucCodeBytes) || !code(i + 3, kEucCodeBytes))
    return (store.StandIn(), 1);
  if (bytes[i + 1] != kEucTwPlane1) {
    store.StandIn();
    return 4;
  }
  const unsigned short pair = table[(bytes[i + 2] << 8) | bytes[i + 3]];
  if (pair == kForbiddenCode) return 0;
  store.Pair(pair);
  return 4;
}

inline bool IsEucSingleShift(EucKind euc, unsigned char byte) {
  if (euc == EucKind::None) return false;
  return byte == kEucSingleShift3 || (byte == kEucSingleShift2 && euc != EucKind::Plain);
}

// A lead byte followed by a trail byte is one character: its entry, or one
// LOW LINE for both bytes. A byte that is a single-byte character of the
// table reads as that character when the pair it heads has no value, as it
// always has; so does a lead byte without a trail byte after it.
template <Restriction R>
bool ConvertTableDecided(const Run& run, DecodeOutcome& outcome) {
  const unsigned char* bytes = run.bytes;
  const unsigned short* table = run.codec.table;
  const unsigned char* classes = run.codec.classes->of;
  const EucKind euc = run.codec.euc;
  const size_t end = TextLength(bytes, run.length);
  Store store(run.out, run.codec);
  size_t i = 0;
  while (i < end) {
    const unsigned char byte = bytes[i];
    if (IsEucSingleShift(euc, byte) && table[byte] == kLowLine) {
      const size_t taken = ConvertEucSingleShift(run, i, end, store);
      if (taken == 0) return Fail(outcome, i);
      i += taken;
      continue;
    }
    if (Is(classes[byte], kLeadByte) && i + 1 < end && Is(classes[bytes[i + 1]], kTrailByte)) {
      const unsigned short pair = table[(byte << 8) | bytes[i + 1]];
      if (pair == kForbiddenCode) return Fail(outcome, i);
      if (pair != kLowLine || table[byte] == kLowLine) {
        store.Pair(pair);
        i += 2;
        continue;
      }
    }
    const unsigned short single = table[byte];
    if (single == kForbiddenCode) return Fail(outcome, i);
    store.Single<R>(byte, single);
    ++i;
  }
  return store.Finish(outcome, false);
}

// ---- EBCDIC double-byte text: SO and SI switch; trail bytes are never
// taken for shift bytes.

template <Restriction R>
bool ConvertShifted(const Run& run, DecodeOutcome& outcome, bool doubleByte) {
  const unsigned char* bytes = run.bytes;
  const unsigned short* table = run.codec.table;
  const size_t length = run.length;
  Store store(run.out, run.codec);
  size_t i = 0;
  while (i + 1 < length) {
    if (!doubleByte) {
      const unsigned char byte = bytes[i];
      if (byte == 0) return store.Finish(outcome, false);
      if (byte == kShiftOut) {
        doubleByte = true;
        ++i;
        continue;
      }
      if (byte == kShiftIn) return Fail(outcome, i);
      const unsigned short single = table[byte];
      if (single == kForbiddenCode) return Fail(outcome, i);
      store.Single<R>(byte, single);
      ++i;
    } else {
      const unsigned lead = bytes[i];
      const unsigned trail = bytes[i + 1];
      if (lead == 0) return Fail(outcome, i);
      if (trail == 0) {
        if (lead != kShiftIn) return Fail(outcome, i);
        return store.Finish(outcome, false);
      }
      if (lead == kShiftOut) return Fail(outcome, i);
      if (lead == kShiftIn) {
        doubleByte = false;
        ++i;
        continue;
      }
      const unsigned short pair = table[(lead << 8) | trail];
      if (pair == kForbiddenCode) return Fail(outcome, i);
      store.Pair(pair);
      i += 2;
    }
  }
  // At most one byte is left. A final shift-in may be missing.
  if (i < length && bytes[i] != 0) {
    const unsigned char byte = bytes[i];
    if (doubleByte) {
      if (byte != kShiftIn) return Fail(outcome, i);
      doubleByte = false;
    } else {
      if (byte == kShiftOut || byte == kShiftIn) return Fail(outcome, i);
      const unsigned short single = table[byte];
      if (single == kForbiddenCode) return Fail(outcome, i);
      store.Single<R>(byte, single);
    }
  }
  return store.Finish(outcome, doubleByte);
}

template <Restriction R>
bool ConvertAlong(const Run& run, DecodeOutcome& outcome, bool startsShiftedOut) {
  const DecodeCodec& codec = run.codec;
  if (codec.width == 1)
    return codec.ebcdic ? ConvertSingleByte<R, true>(run, outcome) : ConvertSingleByte<R, false>(run, outcome);
  return codec.ebcdic ? ConvertShifted<R>(run, outcome, startsShiftedOut) : ConvertTableDecided<R>(run, outcome);
}

}  // namespace

bool DecodeLegacyText(const DecodeCodec& codec, const unsigned char* bytes, size_t length, unsigned short* out,
                      DecodeOutcome& outcome, bool startsShiftedOut) {
  outcome = DecodeOutcome{};
  outcome.shiftedOut = startsShiftedOut && codec.ebcdic && codec.width != 1;
  if (length == 0) return true;
  if (codec.table == nullptr || bytes == nullptr || out == nullptr) return false;
  if (codec.width != 1 && !codec.ebcdic && codec.classes == nullptr) return false;
  const Run run{bytes, length, codec, out};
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
