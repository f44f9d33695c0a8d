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
// blank a field of odd length when it is written back in place. For the same
// reason a sub-string whose characters have codes of both widths (letters and
// kanji in one field, as legacy fields hold them) is written run by run, each
// EBCDIC double-byte run between its own shift-out and shift-in, instead of
// failing.
#include <cstring>

#include "ZETFoundation.h"
#include "ZETV4CSInstance.h"
#include "ZETV4CSInterop.h"
#include "ZETV4CSTableDefinition.h"
#include "ZETV5CSSession.h"
#include "engine/ZETV4CSFieldCursor.h"
#include "engine/ZETV4CSLegacyRuns.h"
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

// Legacy results written one after another into the span of a sub-string:
// whole characters only, an EBCDIC double-byte result between shift-out and
// shift-in (written even when no character fits between them); once a result
// is cut, nothing after it fits.
class LegacySpan {
 public:
  LegacySpan(char* destination, long long room, bool ebcdic) : at_(destination), room_(room), ebcdic_(ebcdic) {}

  void Write(const char* bytes, int byteCount, int width) {
    if (room_ <= 0) return;
    if (width == kDoubleWidth && ebcdic_) {
      if (room_ < 2) {
        room_ = 0;
        return;
      }
      const long long kept = (byteCount < room_ - 2 ? byteCount : room_ - 2) & ~1LL;
      at_[0] = static_cast<char>(kShiftOut);
      if (kept > 0) std::memcpy(at_ + 1, bytes, static_cast<size_t>(kept));
      at_[1 + kept] = static_cast<char>(kShiftIn);
      Advance(kept + 2, kept < byteCount);
      return;
    }
    long long kept = byteCount < room_ ? byteCount : room_;
    if (width == kDoubleWidth) kept &= ~1LL;
    if (kept > 0) std::memcpy(at_, bytes, static_cast<size_t>(kept));
    Advance(kept, kept < byteCount);
  }

 private:
  void Advance(long long written, bool cut) {
    at_ += written;
    room_ = cut ? 0 : room_ - written;
  }

  char* at_;
  long long room_;
  bool ebcdic_;
};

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
    // One result for the sub-string, or one per run when it mixes widths.
    char* bytes = nullptr;
    int byteCount = 0;
    int width = 0;
    int runEnd = count;
    int converted = UCS2toV4CS(units, count, bytes, byteCount, width);
    if (!converted && count > 0) {
      runEnd = EndOfWidthRun(_TransTableInvers, units, 0, count);
      if (runEnd < count) converted = UCS2toV4CS(units, runEnd, bytes, byteCount, width);
    }
    if (!converted) {
      delete[] bytes;
      return 0;
    }

    // Filled once: each later sub-string starts inside what this fill blanked,
    // after everything written before it.
    if (!filled) {
      FillToFieldEnd(field, outLength, cursor.offset(), ebcdic ? kEbcdicBlank : kAsciiBlank);
      filled = true;
    }
    LegacySpan legacy(span > 0 ? field + cursor.offset() : field, span, ebcdic);
    legacy.Write(bytes, byteCount, width);
    for (int runStart = runEnd; runStart < count; runStart = runEnd) {
      runEnd = EndOfWidthRun(_TransTableInvers, units, runStart, count);
      if (!UCS2toV4CS(units + runStart, runEnd - runStart, bytes, byteCount, width)) {
        delete[] bytes;
        return 0;
      }
      legacy.Write(bytes, byteCount, width);
    }
    delete[] bytes;
    text += k;
    cursor.Advance(span);
  }
}
