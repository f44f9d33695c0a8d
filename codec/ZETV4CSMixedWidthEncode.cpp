// UCS-2 to legacy text of both widths in one pass: each unit's code written
// as it comes, the shift bytes of EBCDIC double-byte sets written where the
// width changes, without cutting the text into runs first. The width state
// moves without a branch (the bytes of a change are written and counted or
// written over), so text that changes width often costs no mispredictions.
#include "catalogue/ZETV4Codes.h"
#include "codec/ZETV4CSCodec.h"
#include "codec/ZETV4CSInverseCodes.h"

namespace zetv4 {

bool EncodeMixedWidthText(const EncodeCodec& codec, const unsigned short* units, size_t length, unsigned char* out,
                          MixedWidthOutcome& outcome) {
  const bool shiftBytes = codec.ebcdic;
  outcome = MixedWidthOutcome{};
  if (length == 0) return true;
  if (codec.inverse == nullptr || units == nullptr || out == nullptr) return false;
  const InverseCodes codes = InverseCodesOf(codec);
  StandInBytes single, doubleWidth;
  if (!StandInsOf(codec, single, doubleWidth)) return false;
  const size_t end = UnitsBeforeZero(units, length);
  size_t n = 0;

  if (codec.singleCodesOnly) {  // one width: a double-byte code is a stand-in too
    for (size_t i = 0; i < end; ++i) {
      const InverseCode code = codes(units[i]);
      if (code.first == 0) {
        out[n++] = code.second;
      } else {
        single.WriteAt(out, n);
        if (outcome.substituted++ == 0) outcome.firstSubstitute = i;
      }
    }
    outcome.bytes = n;
    return true;
  }

  // Characters without a code before the first with one take its width
  // (single-byte when there is none).
  size_t i = 0;
  while (i < end && Unmappable(codes(units[i]))) ++i;
  const bool leadsDouble = i < end && DoubleWidth(codes(units[i]));
  if (i > 0) {
    outcome.substituted = i;
    outcome.firstSubstitute = 0;
    if (leadsDouble && shiftBytes) out[n++] = kShiftOut;
    for (size_t k = 0; k < i; ++k) (leadsDouble ? doubleWidth : single).WriteAt(out, n);
  }
  // inDouble: the run is of double-byte codes (with shift bytes: its
  // shift-out written). A run of the leading stand-ins is open already.
  const size_t shifts = shiftBytes ? 1 : 0;
  size_t inDouble = i > 0 && leadsDouble ? 1 : 0;
  for (; i < end; ++i) {
    const InverseCode code = codes(units[i]);
    if (Unmappable(code)) {  // stands in the run it is in
      (inDouble ? doubleWidth : single).WriteAt(out, n);
      if (outcome.substituted++ == 0) outcome.firstSubstitute = i;
      continue;
    }
    const size_t isDouble = code.first != 0 ? 1 : 0;
    out[n] = kShiftIn;
    n += shifts & inDouble & (isDouble ^ 1);
    out[n] = kShiftOut;
    n += shifts & isDouble & (inDouble ^ 1);
    out[n] = code.first;
    n += isDouble;
    out[n++] = code.second;
    inDouble = isDouble;
  }
  if (shiftBytes && inDouble) out[n++] = kShiftIn;
  outcome.bytes = n;
  return true;
}

}  // namespace zetv4
