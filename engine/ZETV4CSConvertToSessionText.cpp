// A fixed-length legacy field into a field of session text. Each sub-string
// between 0 bytes is converted on its own and written at its own position;
// the rest of the field and the byte after it are blanks.
#include "ZETFoundation.h"
#include "ZETV4CSInstance.h"
#include "ZETV4CSInterop.h"
#include "ZETV4CSTableDefinition.h"
#include "ZETV5CSSession.h"
#include "engine/ZETV4CSFieldCursor.h"
#include "engine/ZETV4CSSessionTextCopy.h"
#include "engine/ZETV4CSTextCodes.h"
#include "tables/ZETV4CSTransTableCache.h"

using namespace zetv4text;

int ZETV4CSInstance::ConvertV4TextToV5Text(int num, const char* text, int length, char*& out, int outLength) {
  if (!ZETV4CSTableDefinition::IsAvailable(num) || text == nullptr || length < 1 || out == nullptr) return 0;
  const int set = ZETV4CSInterop::GetPVV4CS(num);
  char* const field = out;
  FillToFieldEnd(field, outLength, 0, kAsciiBlank);
  if (!LoadTransTable(set, &_TransTable, &_TransTableSize, &_TransTableRank)) return 0;

  ZETV4CSFieldCursor cursor(outLength);
  bool flagsSet = false;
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
      if (ZETV5CSSession::GetSessionType() == kSingleByteSession) {
        _ISO646Only = 0;
        _V4CSKeepKATAKANA = 0;
      } else {
        _ISO646Only = 1;
        _V4CSKeepKATAKANA = ZETV5CSSession::GetIsKeepKATAKANA();
      }
      flagsSet = true;
    }

    unsigned short* units = nullptr;
    int count = 0;
    if (!V4CStoUCS2(text, k, units, count)) {
      delete[] units;
      return 0;
    }
    if (units != nullptr) {
      ZETUnicodeString sessionText;
      const int built = sessionText.BuildFromUCChar(units, count);
      delete[] units;
      if (!built) return 0;
      // Text longer than its span keeps its whole characters; blanks follow.
      if (span > 0) CopyWholeSessionCharacters(sessionText, static_cast<size_t>(span), field + cursor.offset());
    }
    text += k;
    cursor.Advance(span);
  }
}
