// The values the engine's statics hold when the library is loaded, written
// once: the statics start from them and the reset hook of the static build
// goes back to them.
#ifndef ZETV4CSENGINEATLOAD_H
#define ZETV4CSENGINEATLOAD_H

#include "catalogue/ZETV4Codes.h"

struct ZETV4CSEngineValues {
  int transTableSize;
  int transTableInversSize;
  int transTableRank;
  int byteMax;       // _V4CSSRCNByteMax: 1 single-byte, 2 double-byte
  int baseCoding;    // _V4CSSRCBaseCoding
  int iso646Only;    // _ISO646Only
  int keepKatakana;  // _V4CSKeepKATAKANA
  int noDoubleByte;  // _NODBCS
};

// No table (the table pointers start null), single-byte ISO text, no
// restriction.
constexpr ZETV4CSEngineValues ZETV4CSEngineAtLoad = {0, 0, 0, 1, zetv4::kIsoBase, 0, 0, 0};

#endif
