// Legacy text named by its table file into a Unicode string, converted as one
// run up to its terminator.
#include <climits>
#include <cstring>

#include "ZETFoundation.h"
#include "ZETV4CSFileDefinition.h"
#include "ZETV4CSInstance.h"
#include "catalogue/ZETV4Codes.h"
#include "engine/ZETV4CSLastSubstitutions.h"
#include "engine/ZETV4CSScratchBuffer.h"
#include "tables/ZETV4CSLoadedTables.h"

using namespace zetv4;

int ZETV4CSInstance::ConvertV4TextToUnicodeText(const char* file, const char* text, ZETUnicodeString& result) {
  result = "";
  // Cleared before the first check, so a call that returns early leaves a count of 0, not the
  // previous call's.
  SetLastSubstitutions(0);
  if (file == nullptr || text == nullptr) return 0;
  if (ZETV4CSFileDefinition::IsAvailable(file) == 0) return 0;
  const size_t length = std::strlen(text);
  if (length == 0) return 1;
  // The unit count is passed on as an int below; it never exceeds the byte count, so this bound
  // keeps that cast in range.
  if (length > static_cast<size_t>(INT_MAX)) return 0;

  const LoadedTable* table = LoadForwardOfFile(file);
  if (table == nullptr) return 0;
  if (table->type != kSingleByteType && table->type != kDoubleByteType) return 0;
  const DecodeCodec codec = table->Decoder(Restriction::None);

  // One unit per byte is the most decoding writes: 10 bytes of double-byte pairs fill only 5 of 10
  // units.
  ZETV4CSScratchBuffer<unsigned short, 256> units(length);
  if (units.data() == nullptr) return 0;
  DecodeOutcome outcome;
  if (!DecodeLegacyText(codec, reinterpret_cast<const unsigned char*>(text), length, units.data(), outcome)) return 0;
  if (!result.BuildFromUCChar(units.data(), static_cast<int>(outcome.units))) {
    // Failure here gives an empty string, as the earlier returns do.
    result = "";
    return 0;
  }
  SetLastSubstitutions(outcome.substituted);
  return 1;
}
