// The walk of a decoded sub-string along the byte structure of its set, as
// the decode kernel reads it (v4conv decodes without a restriction).
#include "LegacyCharacters.h"

#include "catalogue/ZETV4Codes.h"
#include "codec/ZETV4CSByteClasses.h"

namespace v4conv {

namespace {

// A single byte's character; the set's own LOW LINE byte is no stand-in.
LegacyCharacter SingleCharacter(const LegacySet& set, size_t offset, unsigned char byte) {
  const unsigned short value = set.forward[byte];
  const bool own = byte == set.decoder.lowLineByte && set.forward[set.decoder.lowLineByte] == zetv4::kLowLine;
  return {offset, value, value == zetv4::kLowLine && !own};
}

LegacyCharacter PairCharacter(size_t offset, unsigned short value) { return {offset, value, value == zetv4::kLowLine}; }

// An EUC single shift at i whose byte has no value of its own: its code's
// length, and the character it reads as.
LegacyCharacter EucSingleShift(const LegacySet& set, const unsigned char* bytes, size_t i, size_t end, size_t& taken) {
  auto code = [&](size_t at, zetv4::ByteRange range) { return at < end && zetv4::InRange(range, bytes[at]); };
  const LegacyCharacter standIn{i, zetv4::kLowLine, true};
  taken = 1;
  if (bytes[i] == zetv4::kEucSingleShift3) {
    if (code(i + 1, zetv4::kEucCodeBytes) && code(i + 2, zetv4::kEucCodeBytes)) taken = 3;
    return standIn;
  }
  if (set.decoder.euc == zetv4::EucKind::Japanese) {
    if (!code(i + 1, zetv4::kEucJpKatakanaBytes)) return standIn;
    taken = 2;
    return PairCharacter(i, set.forward[(zetv4::kEucSingleShift2 << 8) | bytes[i + 1]]);
  }
  if (!code(i + 1, zetv4::kEucTwPlaneBytes) || !code(i + 2, zetv4::kEucCodeBytes) || !code(i + 3, zetv4::kEucCodeBytes))
    return standIn;
  taken = 4;
  if (bytes[i + 1] != zetv4::kEucTwPlane1) return standIn;
  return PairCharacter(i, set.forward[(bytes[i + 2] << 8) | bytes[i + 3]]);
}

}  // namespace

size_t ForEachLegacyCharacter(const LegacySet& set, const unsigned char* bytes, size_t size, bool startsShiftedOut,
                              const std::function<bool(const LegacyCharacter&)>& visit) {
  size_t count = 0;
  auto emit = [&](const LegacyCharacter& character) {
    ++count;
    return visit(character);
  };
  if (set.type != zetv4::kDoubleByteType) {
    for (size_t i = 0; i < size; ++i)
      if (!emit(SingleCharacter(set, i, bytes[i]))) break;
    return count;
  }
  if (set.IsShifted()) {
    // Shift bytes switch between single bytes and pairs; a trail byte is never one.
    bool doubleByte = startsShiftedOut;
    for (size_t i = 0; i < size;) {
      const unsigned char byte = bytes[i];
      if (byte == zetv4::kShiftOut || byte == zetv4::kShiftIn) {
        doubleByte = byte == zetv4::kShiftOut;
        ++i;
      } else if (!doubleByte) {
        if (!emit(SingleCharacter(set, i, byte))) break;
        ++i;
      } else {
        if (i + 1 >= size || !emit(PairCharacter(i, set.forward[(byte << 8) | bytes[i + 1]]))) break;
        i += 2;
      }
    }
    return count;
  }
  // Lead and trail bytes tell a pair; a pair without a value whose lead byte
  // is a character of its own is that character.
  const unsigned char* classes = set.decoder.classes->of;
  for (size_t i = 0; i < size;) {
    const unsigned char byte = bytes[i];
    const unsigned char flags = classes[byte];
    if ((flags & zetv4::kSingleShiftByte) && set.forward[byte] == zetv4::kLowLine) {
      size_t taken = 1;
      if (!emit(EucSingleShift(set, bytes, i, size, taken))) break;
      i += taken;
      continue;
    }
    if ((flags & zetv4::kLeadByte) && i + 1 < size && (classes[bytes[i + 1]] & zetv4::kTrailByte)) {
      const unsigned short pair = set.forward[(byte << 8) | bytes[i + 1]];
      if (pair != zetv4::kLowLine || set.forward[byte] == zetv4::kLowLine) {
        if (!emit(PairCharacter(i, pair))) break;
        i += 2;
        continue;
      }
    }
    if (!emit(SingleCharacter(set, i, byte))) break;
    ++i;
  }
  return count;
}

size_t FirstStandIn(const LegacySet& set, const unsigned char* bytes, size_t size, bool startsShiftedOut) {
  size_t found = kNoOffset;
  ForEachLegacyCharacter(set, bytes, size, startsShiftedOut, [&](const LegacyCharacter& character) {
    if (character.standIn) found = character.offset;
    return !character.standIn;
  });
  return found;
}

size_t OffsetOfCharacter(const LegacySet& set, const unsigned char* bytes, size_t size, bool startsShiftedOut,
                         size_t unit) {
  size_t found = kNoOffset;
  size_t index = 0;
  ForEachLegacyCharacter(set, bytes, size, startsShiftedOut, [&](const LegacyCharacter& character) {
    if (index++ != unit) return true;
    found = character.offset;
    return false;
  });
  return found;
}

}  // namespace v4conv
