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

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "ZETFoundation.h"
#include "ZETV4CSInstance.h"
#include "ZETV4CSTableDefinition.h"
#include "ZETV5CSSession.h"
#include "catalogue/ZETV4Codes.h"
#include "engine/ZETV4CSFieldCursor.h"
#include "engine/ZETV4CSLastSubstitutions.h"
#include "codec/ZETV4CSLegacyRuns.h"
#include "engine/ZETV4CSScratchBuffer.h"
#include "tables/ZETV4CSLoadedTables.h"

using namespace zetv4;

namespace {

const int kDoubleWidth = 2;

// Units of text without the blanks that end it: eight at a time from the
// end where the processor has SSE2, so that padding of any length costs a
// load or two and no mispredicted loop exit per blank.
int WithoutPadding(const unsigned short* units, int count) {
#ifdef __SSE2__
  const __m128i blanks = _mm_set1_epi16(static_cast<short>(kSpace));
  while (count >= 8) {
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + count - 8));
    const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(last, blanks))) & 0xFFFF;
    if (other != 0) return count - 8 + (31 - __builtin_clz(other)) / 2 + 1;
    count -= 8;
  }
#endif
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

// Encodes units[from, to) into bytes; false when the run mixes widths.
bool EncodeRun(const EncodeCodec& codec, const unsigned short* units, int from, int to, unsigned char* bytes,
               EncodeOutcome& outcome, SubstitutionTally& tally) {
  if (!EncodeLegacyText(codec, units + from, static_cast<size_t>(to - from), bytes, outcome)) return false;
  tally.Add(outcome.substituted);
  return true;
}

}  // namespace

int ZETV4CSInstance::ConvertV5TextToV4Text(int num, const char* text, int length, char*& out, int outLength) {
  SubstitutionTally tally;
  if (!ZETV4CSTableDefinition::IsAvailable(num) || text == nullptr || length < 1 || out == nullptr) return 0;
  // The set as the national code page has it now, with its partner.
  const LoadedTable* table = LoadInverseOfSet(num);
  if (table == nullptr) return 0;
  const unsigned char* const inverse = table->inverse;

  char* const field = out;
  ZETV4CSFieldCursor cursor(outLength);
  EncodeCodec codec;
  bool ebcdic = false;
  bool codecMade = false;
  bool filled = false;
  for (;;) {
    int skipped = 0;
    const int k = FindSubString(text, length, skipped);
    if (k == 0) return 1;
    cursor.Skip(skipped);
    const long long span = cursor.Span(k);

    // The set and the session stay the same for every sub-string. A
    // double-byte set written for a single-byte session gets single-byte
    // codes only.
    if (!codecMade) {
      if (table->type != kSingleByteType && table->type != kDoubleByteType) return 0;
      ebcdic = table->base == kEbcdicBase;
      ZETV5CSSession::InitSession();
      codec = table->Encoder(ZETV5CSSession::GetSessionType() == kSingleByteSession && table->type == kDoubleByteType);
      codecMade = true;
    }

    const ZETUnicodeString sessionText(text, static_cast<size_t>(k));
    const unsigned short* units = sessionText.ConvertToUCChar();
    const int count = WithoutPadding(units, sessionText.GetLengthInChar());
    ZETV4CSScratchBuffer<unsigned char, 512> bytes(EncodeCapacity(codec, static_cast<size_t>(count)));
    if (bytes.data() == nullptr) return 0;
    // One result for the sub-string, or one per run when it mixes widths.
    EncodeOutcome outcome;
    int runEnd = count;
    bool converted = EncodeLegacyText(codec, units, static_cast<size_t>(count), bytes.data(), outcome);
    if (converted) {
      tally.Add(outcome.substituted);
    } else if (count > 0) {
      runEnd = EndOfWidthRun(inverse, units, 0, count);
      converted = runEnd < count && EncodeRun(codec, units, 0, runEnd, bytes.data(), outcome, tally);
    }
    if (!converted) return 0;

    // Filled once: each later sub-string starts inside what this fill blanked,
    // after everything written before it.
    if (!filled) {
      FillToFieldEnd(field, outLength, cursor.offset(), ebcdic ? kEbcdicBlank : kAsciiBlank);
      filled = true;
    }
    LegacySpan legacy(span > 0 ? field + cursor.offset() : field, span, ebcdic);
    legacy.Write(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(outcome.bytes), outcome.width);
    for (int runStart = runEnd; runStart < count; runStart = runEnd) {
      runEnd = EndOfWidthRun(inverse, units, runStart, count);
      if (!EncodeRun(codec, units, runStart, runEnd, bytes.data(), outcome, tally)) return 0;
      legacy.Write(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(outcome.bytes), outcome.width);
    }
    text += k;
    cursor.Advance(span);
  }
}
