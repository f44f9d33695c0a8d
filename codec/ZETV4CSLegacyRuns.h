// Runs of one width in text that is written as legacy text. Session text may
// mix characters whose codes are single-byte and double-byte, as legacy fields
// do (letters and kanji, with shift-out and shift-in around the kanji in
// EBCDIC sets); each run of one width is converted on its own.
#ifndef ZETV4CSLEGACYRUNS_H
#define ZETV4CSLEGACYRUNS_H

#include "catalogue/ZETV4Codes.h"

// End of the run that starts at unit from (from < count) in the inverse
// table: the run ends before a character whose code has another width than
// the codes before it in the run. A character without a code goes with the
// run it stands in (a leading one with the first run), so the replacement
// rules of a whole text hold for each run.
inline int EndOfWidthRun(const unsigned char* inverse, const unsigned short* units, int from, int count) {
  int width = 0;  // of the run's codes so far; 0 while it has none
  for (int i = from; i < count; ++i) {
    const unsigned char* entry = inverse + 2 * static_cast<unsigned>(units[i]);
    if (entry[0] == zetv4::kNoCodeByte && entry[1] == zetv4::kNoCodeByte) continue;
    const int codeWidth = entry[0] != 0 ? 2 : 1;
    if (width != 0 && codeWidth != width) return i;
    width = codeWidth;
  }
  return count;
}

#endif
