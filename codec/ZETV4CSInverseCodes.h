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

// The codes that stand for a character the set cannot hold: its LOW LINE,
// and among double-byte codes its FULLWIDTH LOW LINE (two LOW LINE codes in a
// set that is not converted as double-byte). False when the set lacks one.
inline bool StandInsOf(const EncodeCodec& codec, InverseCode& single, InverseCode& doubleWidth) {
  single = InverseCodeOf(codec.inverse, kLowLine);
  if (Unmappable(single)) return false;
  doubleWidth = InverseCode{single.second, single.second};
  if (codec.width > 1 && !codec.singleCodesOnly) {
    doubleWidth = InverseCodeOf(codec.inverse, kFullwidthLowLine);
    if (Unmappable(doubleWidth)) return false;
  }
  return true;
}

// Units before the first 0 unit, at most length (ZETV4CSEncodeKernel.cpp).
size_t UnitsBeforeZero(const unsigned short* text, size_t length);

}  // namespace zetv4

#endif
