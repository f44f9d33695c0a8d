// Character arrays of a legacy model converted in place under the conversion
// context, and the byte and unused-area entries, which only announce their
// data to the conversion debug hook.
#include <stddef.h>

#include "catalogue/ZETV4Codes.h"
#include "ZETLegacyRuntime.h"
#include "ZETV4DataAdminEntries.h"
#include "modeldata/ZETV4CharacterFields.h"
#include "modeldata/ZETV4ConversionContext.h"
#include "modeldata/ZETV4EntryArguments.h"
#include "modeldata/ZETV4WorkingStorage.h"

namespace {


const char kCharacterTag = 'C';
const char kByteTag = 'L';
const char kUnusedTag = '*';

void AnnounceCharacters(const char* array, const int* length, int& status) {
  cvtdbg_set(array, length, &kCharacterTag, &status, static_cast<size_t>(1), static_cast<size_t>(1));
}

// The array as its own input and output, with the kept length as capacity,
// under the context the whole call works from.
int ConvertInPlace(const ZETV4ConversionContext& context, char* array, const int* length, const int* keptLength,
                   int& status) {
  return ZETV4ConvertFieldUnder(context, array, length, array, keptLength, &status) != 0 ? 1 : 0;
}

// cvtcoc and cvtcos: only text read from an EBCDIC set into a set of another
// base coding is converted, whatever the mode says.
int ConvertFromEbcdic(char* array, const int* length, int& keptLength, int& status) {
  if (!ZETV4ArgumentsGiven(array, length)) return 1;
  keptLength = *length;
  if (*length < 1) return 1;
  AnnounceCharacters(array, length, status);
  const ZETV4ConversionContext context = ZETV4ContextSnapshot();
  // Copies: the context is packed, its fields are not passed by address.
  const int sourceSet = context.sourceSet;
  const int targetSet = context.targetSet;
  int sourceBase = 0;
  int targetBase = 0;
  if (trcbas(&sourceSet, &sourceBase, &status) != 0) return 1;
  if (trcbas(&targetSet, &targetBase, &status) != 0) return 1;
  if (sourceBase != zetv4::kEbcdicBase || targetBase == zetv4::kEbcdicBase) return 0;
  return ConvertInPlace(context, array, length, &keptLength, status);
}

}  // namespace

extern "C" int cvtcrc(char* array, const int* length, size_t) {
  if (!ZETV4ArgumentsGiven(array, length)) return 1;
  int& status = ZETV4Working.fieldStatus.cvtcrc;
  int& keptLength = ZETV4Working.fieldLength.cvtcrc;
  keptLength = *length;
  status = 0;
  if (*length < 1) return 1;
  const ZETV4ConversionContext context = ZETV4ContextSnapshot();
  if (context.conversionMode != ZETV4_MODE_CONVERT_CHARACTERS) return 0;
  AnnounceCharacters(array, length, status);
  return ConvertInPlace(context, array, length, &keptLength, status);
}

extern "C" int crcabe(const int*, char* array, const int* length, size_t) {
  if (!ZETV4ArgumentsGiven(array, length)) return 1;
  int& status = ZETV4Working.fieldStatus.crcabe;
  int& keptLength = ZETV4Working.fieldLength.crcabe;
  keptLength = *length;
  status = 0;
  if (*length < 1) return 1;
  const ZETV4ConversionContext context = ZETV4ContextSnapshot();
  if (context.conversionMode != ZETV4_MODE_CONVERT_CHARACTERS) return 0;
  return ConvertInPlace(context, array, length, &keptLength, status);
}

extern "C" int cvtcoc(char* array, const int* length, size_t) {
  return ConvertFromEbcdic(array, length, ZETV4Working.fieldLength.cvtcoc, ZETV4Working.fieldStatus.cvtcoc);
}

extern "C" int cvtcos(char* array, const int* length, size_t) {
  return ConvertFromEbcdic(array, length, ZETV4Working.fieldLength.cvtcos, ZETV4Working.fieldStatus.cvtcos);
}

extern "C" int cvtbyte(void* bytes, const int* count) {
  if (!ZETV4ArgumentsGiven(bytes, count)) return 0;
  cvtdbg_set(bytes, count, &kByteTag, &ZETV4Working.fieldStatus.cvtbyte, static_cast<size_t>(1));
  return 0;
}

extern "C" int cvtunused(void* area, const int* count) {
  if (!ZETV4ArgumentsGiven(area, count)) return 0;
  cvtdbg_set(area, count, &kUnusedTag, &ZETV4Working.fieldStatus.cvtunused, static_cast<size_t>(1));
  return 0;
}
