// A fixed-length field of session text into a legacy field. Each sub-string
// between 0 bytes is converted on its own and written at its own position;
// the field after the first sub-string is filled with the set's blank, and an
// EBCDIC double-byte result is put between shift-out and shift-in.
//
// Legacy fields are often written back in place, so a result keeps every
// whole character that fits its span and cuts none in two; blanks that end a
// sub-string are padding, which the blank fill puts back in the set's own
// blank, so a padded double-byte field writes back as it was read. Since only
// whole characters are written, a double-byte result fits a span of any
// length: an odd room leaves a blank after it instead of failing, which would
// blank a field of odd length when it is written back in place.
#include <cstring>

#include "ZETFoundation.h"
#include "ZETV4CSInstance.h"
#include "ZETV4CSInterop.h"
#include "ZETV4CSTableDefinition.h"
#include "ZETV5CSSession.h"
#include "engine/ZETV4CSFieldCursor.h"
#include "engine/ZETV4CSTextCodes.h"
#include "tables/ZETV4CSTransTableCache.h"

using namespace zetv4text;

namespace {

const int kDoubleWidth = 2;

// Units of text without the blanks that end it.
int WithoutPadding(const unsigned short* units, int count) {
  while (count > 0 && units[count - 1] == kSpace) --count;
  return count;
}

// Writes a legacy result of byteCount bytes into the span at destination.
void WriteResult(const char* bytes, int byteCount, int width, bool ebcdic, long long span, char* destination) {
  if (width == kDoubleWidth && ebcdic) {
    // Shift-out and shift-in take two bytes of the span; the whole characters that fit go between.
    if (span < 2) return;
    long long kept = byteCount < span - 2 ? byteCount : span - 2;
    kept &= ~1LL;
    destination[0] = static_cast<char>(kShiftOut);
    std::memcpy(destination + 1, bytes, static_cast<size_t>(kept));
    destination[1 + kept] = static_cast<char>(kShiftIn);
    return;
  }
  long long kept = byteCount < span ? byteCount : span;
  if (width == kDoubleWidth) kept &= ~1LL;
  if (kept > 0) std::memcpy(destination, bytes, static_cast<size_t>(kept));
}

}  // namespace

int ZETV4CSInstance::ConvertV5TextToV4Text(int num, const char* text, int length, char*& out, int outLength) {
  if (!ZETV4CSTableDefinition::IsAvailable(num) || text == nullptr || length < 1 || out == nullptr) return 0;
  const int set = ZETV4CSInterop::GetPVV4CS(num);
  if (!LoadTransTableInvers(set, &_TransTableInvers, &_TransTableInversSize, &_TransTableRank)) return 0;

  char* const field = out;
  ZETV4CSFieldCursor cursor(outLength);
  bool flagsSet = false;
  bool filled = false;
  for (;;) {
    int skipped = 0;
    const int k = FindSubString(text, length, skipped);
    if (k == 0) return 1;
    cursor.Skip(skipped);
    const long long span = cursor.Span(k);

    // The set and the session stay the same for every sub-string.
    if (!flagsSet) {
      const int type = ZETV4CSTableDefinition::GetTypeFromNum(set);
      if (type != kSingleByteType && type != kDoubleByteType) return 0;
      _V4CSSRCNByteMax = type;
      _V4CSSRCBaseCoding = ZETV4CSTableDefinition::GetBaseFromNum(set);
      ZETV5CSSession::InitSession();
      if (ZETV5CSSession::GetSessionType() == kSingleByteSession)
        _NODBCS = type == kDoubleByteType ? 1 : 0;
      else
        _NODBCS = 0;
      flagsSet = true;
    }
    const bool ebcdic = _V4CSSRCBaseCoding == kEbcdicBase;

    const ZETUnicodeString sessionText(text, static_cast<size_t>(k));
    const unsigned short* units = sessionText.ConvertToUCChar();
    const int count = WithoutPadding(units, sessionText.GetLengthInChar());
    char* bytes = nullptr;
    int byteCount = 0;
    int width = 0;
    if (!UCS2toV4CS(units, count, bytes, byteCount, width)) {
      delete[] bytes;
      return 0;
    }

    // Filled once: each later sub-string starts inside what this fill blanked,
    // after everything written before it.
    if (!filled) {
      FillToFieldEnd(field, outLength, cursor.offset(), ebcdic ? kEbcdicBlank : kAsciiBlank);
      filled = true;
    }
    if (span > 0) WriteResult(bytes, byteCount, width, ebcdic, span, field + cursor.offset());
    delete[] bytes;
    text += k;
    cursor.Advance(span);
  }
}
