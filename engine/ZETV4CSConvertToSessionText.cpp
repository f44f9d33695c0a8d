// A fixed-length legacy field into a field of session text. Each sub-string
// between 0 bytes is converted on its own and written at its own position;
// the rest of the field and the byte after it are blanks.
#include "ZETFoundation.h"
#include "ZETV4CSInstance.h"
#include "ZETV4CSTableDefinition.h"
#include "ZETV5CSSession.h"
#include "catalogue/ZETV4Codes.h"
#include "engine/ZETV4CSFieldCursor.h"
#include "engine/ZETV4CSLastSubstitutions.h"
#include "engine/ZETV4CSScratchBuffer.h"
#include "engine/ZETV4CSSessionTextCopy.h"
#include "tables/ZETV4CSLoadedTables.h"

using namespace zetv4;

namespace {

constexpr int kJapaneseSession = 1;  // language group of the session

// Single bytes of a double-byte session keep to ISO 646. A Japanese session's
// text holds half-width katakana, so they stay in it for every set: a set
// that has them gives them, a set without them gives none. The answer of the
// last keep-katakana question (asked for another set, perhaps) does not
// decide how this set converts.
Restriction SessionRestriction() {
  ZETV5CSSession::InitSession();
  if (ZETV5CSSession::GetSessionType() == kSingleByteSession) return Restriction::None;
  return ZETV5CSSession::GetSessionLang() == kJapaneseSession ? Restriction::Iso646KeepKatakana
                                                                : Restriction::Iso646;
}

}  // namespace

int ZETV4CSInstance::ConvertV4TextToV5Text(int num, const char* text, int length, char*& out, int outLength) {
  SubstitutionTally tally;
  if (!ZETV4CSTableDefinition::IsAvailable(num) || text == nullptr || length < 1 || out == nullptr) return 0;
  char* const field = out;
  FillToFieldEnd(field, outLength, 0, kAsciiBlank);
  // The set as the national code page has it now, with its partner.
  const LoadedTable* table = LoadForwardOfSet(num);
  if (table == nullptr) return 0;

  ZETV4CSFieldCursor cursor(outLength);
  DecodeCodec codec;
  bool codecMade = false;
  for (;;) {
    int skipped = 0;
    const int k = FindSubString(text, length, skipped);
    if (k == 0) return 1;
    cursor.Skip(skipped);
    const long long span = cursor.Span(k);

    // The set and the session stay the same for every sub-string.
    if (!codecMade) {
      if (table->type != kSingleByteType && table->type != kDoubleByteType) return 0;
      codec = table->Decoder(SessionRestriction());
      codecMade = true;
    }

    ZETV4CSScratchBuffer<unsigned short, 256> units(static_cast<size_t>(k));
    if (units.data() == nullptr) return 0;
    DecodeOutcome outcome;
    if (!DecodeLegacyText(codec, reinterpret_cast<const unsigned char*>(text), static_cast<size_t>(k), units.data(),
                          outcome))
      return 0;
    ZETUnicodeString sessionText;
    if (!sessionText.BuildFromUCChar(units.data(), static_cast<int>(outcome.units))) return 0;
    tally.Add(outcome.substituted);
    // Text longer than its span keeps its whole characters; blanks follow.
    if (span > 0) CopyWholeSessionCharacters(sessionText, static_cast<size_t>(span), field + cursor.offset());
    text += k;
    cursor.Advance(span);
  }
}
