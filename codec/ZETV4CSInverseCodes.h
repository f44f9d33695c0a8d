// The codes of an inverse table as the encode kernels read them: two bytes
// per UCS-2 unit, a lead byte of 0 for a single-byte code, both bytes
// kNoCodeByte for a character the set cannot hold.
#ifndef ZETV4CSINVERSECODES_H
#define ZETV4CSINVERSECODES_H

#include <cstddef>

#include "catalogue/ZETV4Codes.h"
#include "codec/ZETV4CSCodec.h"

namespace zetv4 {

struct InverseCode {
  unsigned char first;   // 0 for a single-byte code, else the lead byte
  unsigned char second;  // the single-byte code or the trail byte
};

inline InverseCode InverseCodeOf(const unsigned char* inverse, unsigned short ucs) {
  const unsigned char* entry = inverse + 2 * static_cast<unsigned>(ucs);
  return InverseCode{entry[0], entry[1]};
}

inline bool Unmappable(InverseCode code) { return code.first == kNoCodeByte && code.second == kNoCodeByte; }
inline bool DoubleWidth(InverseCode code) { return code.first != 0; }

constexpr unsigned short kLineFeed = 0x000A;
constexpr unsigned short kNextLine = 0x0085;

// An inverse table as a codec reads it: with NewLine::SwapLfNl in an EBCDIC
// set, LF and NEL look up each other's codes.
struct InverseCodes {
  const unsigned char* inverse;
  unsigned short swapMask;  // 0, or LF ^ NEL

  InverseCode operator()(unsigned short unit) const {
    const unsigned short looked = unit == kLineFeed || unit == kNextLine ? unit ^ swapMask : unit;
    return InverseCodeOf(inverse, looked);
  }
};

inline InverseCodes InverseCodesOf(const EncodeCodec& codec) {
  const bool swaps = codec.ebcdic && codec.options.newLine == NewLine::SwapLfNl;
  return InverseCodes{codec.inverse, static_cast<unsigned short>(swaps ? kLineFeed ^ kNextLine : 0)};
}

// The bytes that stand for a character the set cannot hold: none, one or two.
struct StandInBytes {
  unsigned char bytes[2] = {0, 0};
  size_t length = 0;

  // Stand-ins are rare: the bytes are written one by one, never past them.
  void WriteAt(unsigned char* out, size_t& n) const {
    for (size_t k = 0; k < length; ++k) out[n++] = bytes[k];
  }
};

constexpr unsigned char kEbcdicSubByte = 0x3F;
constexpr unsigned char kAsciiSubByte = 0x1A;
constexpr unsigned char kEbcdicDoubleSubByte = 0xFE;  // 0xFEFE, among double-byte codes

// What stands in among single-byte codes and among double-byte ones, as the
// codec's Substitute says: by default the set's LOW LINE and its FULLWIDTH
// LOW LINE (two LOW LINE codes in a set that is not converted as double-byte);
// false when the set lacks one. SUB: 0x3F and 0xFEFE in EBCDIC sets, 0x1A in
// others (one byte among double-byte codes too: they have no shift state).
// Skip: nothing.
inline bool StandInsOf(const EncodeCodec& codec, StandInBytes& single, StandInBytes& doubleWidth) {
  switch (codec.options.substitute) {
    case Substitute::Skip:
      single = doubleWidth = StandInBytes{};
      return true;
    case Substitute::Sub:
    case Substitute::Replacement:
      single = StandInBytes{{codec.ebcdic ? kEbcdicSubByte : kAsciiSubByte, 0}, 1};
      doubleWidth = codec.ebcdic ? StandInBytes{{kEbcdicDoubleSubByte, kEbcdicDoubleSubByte}, 2} : single;
      return true;
    case Substitute::LowLine:
      break;
  }
  const InverseCode lowLine = InverseCodeOf(codec.inverse, kLowLine);
  if (Unmappable(lowLine)) return false;
  single = StandInBytes{{lowLine.second, 0}, 1};
  doubleWidth = StandInBytes{{lowLine.second, lowLine.second}, 2};
  if (codec.width > 1 && !codec.singleCodesOnly) {
    const InverseCode fullwidth = InverseCodeOf(codec.inverse, kFullwidthLowLine);
    if (Unmappable(fullwidth)) return false;
    doubleWidth = StandInBytes{{fullwidth.first, fullwidth.second}, 2};
  }
  return true;
}

// Units before the first 0 unit, at most length (ZETV4CSEncodeKernel.cpp).
size_t UnitsBeforeZero(const unsigned short* text, size_t length);

}  // namespace zetv4

#endif
