// Cut points of legacy text.
#include "LegacyText.h"

#include <string.h>

#include "catalogue/ZETV4Codes.h"
#include "codec/ZETV4CSByteClasses.h"

namespace v4conv {

namespace {

using zetv4::kLeadByte;
using zetv4::kTrailByte;

// EBCDIC double-byte text. After a shift-in byte is always a cut: as a lead
// it is a shift-in, as a trail it ends a pair, and in single-byte text the
// conversion fails on it wherever the cut is. Without one, the text is in
// one state up to its first shift-out and in pairs after it.
size_t CutShifted(const unsigned char* bytes, size_t size, bool startsShiftedOut) {
  const void* shiftIn = memrchr(bytes, zetv4::kShiftIn, size);
  if (shiftIn != nullptr) return static_cast<size_t>(static_cast<const unsigned char*>(shiftIn) - bytes) + 1;
  if (startsShiftedOut) return size & ~size_t{1};
  const void* shiftOut = memchr(bytes, zetv4::kShiftOut, size);
  if (shiftOut == nullptr) return size - 1;
  const size_t at = static_cast<size_t>(static_cast<const unsigned char*>(shiftOut) - bytes);
  const size_t pairs = (size - at - 1) & ~size_t{1};
  // A text may end in double-byte state, but not on its shift-out byte.
  if (pairs >= 2) return at + 1 + pairs;
  return at > 0 ? at : size;
}

// Bytes of the EUC code that starts with a single shift at bytes[0], when
// every byte after it may lead or trail a pair.
size_t SingleShiftCodeLength(const LegacySet& set, const unsigned char* bytes, size_t size) {
  auto in = [&](size_t at, zetv4::ByteRange range) { return at < size && zetv4::InRange(range, bytes[at]); };
  if (bytes[0] == zetv4::kEucSingleShift3) return in(1, zetv4::kEucCodeBytes) && in(2, zetv4::kEucCodeBytes) ? 3 : 1;
  if (set.decoder.euc == zetv4::EucKind::Japanese) return in(1, zetv4::kEucJpKatakanaBytes) ? 2 : 1;
  return in(1, zetv4::kEucTwPlaneBytes) && in(2, zetv4::kEucCodeBytes) && in(3, zetv4::kEucCodeBytes) ? 4 : 1;
}

// Double-byte text without shift bytes, cut by what its bytes may be. A
// byte that leads no pair (and is no EUC single shift) ends a character
// whatever comes before it; a byte that trails no pair starts one.
size_t CutByByteClasses(const LegacySet& set, const unsigned char* bytes, size_t size) {
  const unsigned char* classes = set.decoder.classes->of;
  const zetv4::EucKind euc = set.decoder.euc;
  auto isSingleShift = [&](unsigned char byte) {
    if (euc == zetv4::EucKind::None) return false;
    return byte == zetv4::kEucSingleShift3 || (byte == zetv4::kEucSingleShift2 && euc != zetv4::EucKind::Plain);
  };
  for (size_t i = size; i-- > 0;) {
    if (!(classes[bytes[i]] & kLeadByte) && !isSingleShift(bytes[i])) return i + 1;
  }
  for (size_t i = size; i-- > 1;) {
    if (!(classes[bytes[i]] & kTrailByte)) return i;
  }
  // Every byte leads and trails a pair, but for an EUC single shift at the
  // start: pairs from the start, or from the end of the single shift's code,
  // as the conversion reads them (a pair without a value whose lead byte is
  // a character of its own is that character).
  const unsigned short* table = set.forward;
  size_t boundary = 0;
  size_t i = 0;
  if (isSingleShift(bytes[0]) && table[bytes[0]] == zetv4::kLowLine) i = SingleShiftCodeLength(set, bytes, size);
  if (i < size) boundary = i;
  for (; i + 1 < size;) {
    const unsigned short pair = table[(bytes[i] << 8) | bytes[i + 1]];
    i += pair != zetv4::kLowLine || table[bytes[i]] == zetv4::kLowLine ? 2 : 1;
    if (i < size) boundary = i;
  }
  return boundary > 0 ? boundary : size;
}

}  // namespace

size_t FindChunkCut(const LegacySet& set, const unsigned char* bytes, size_t size, bool startsShiftedOut) {
  if (size < 2) return size;
  // A 0 byte ends a sub-string: cutting after the last one splits nothing.
  const void* zero = memrchr(bytes, 0, size);
  if (zero != nullptr) return static_cast<size_t>(static_cast<const unsigned char*>(zero) - bytes) + 1;
  if (set.type == zetv4::kSingleByteType) return size - 1;
  if (set.IsShifted()) return CutShifted(bytes, size, startsShiftedOut);
  return CutByByteClasses(set, bytes, size);
}

}  // namespace v4conv
