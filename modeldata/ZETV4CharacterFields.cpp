// One character field of a legacy model between its V4 character set and
// session text: trcodew reads a legacy field, trcv5v4odew writes one, and
// trctrc picks between them, or a plain copy, as the conversion context says.
#include <stddef.h>
#include <string.h>

#include <new>

#include "catalogue/ZETV4Codes.h"
#include "ZETLegacyRuntime.h"
#include "ZETV4CSInstance.h"
#include "ZETV4CSTableDefinition.h"
#include "ZETV4DataAdminEntries.h"
#include "catalogue/ZETV4CSAttributeBlock.h"
#include "modeldata/ZETV4CharacterFields.h"
#include "modeldata/ZETV4ConversionContext.h"
#include "modeldata/ZETV4EntryArguments.h"

namespace {

// Status of the field converters.
// Errors of trctrc besides the converters' status.


// Legacy text of an EBCDIC set is blanked with the EBCDIC space; 0x20 would be
// a control code there.
unsigned char LegacyBlank(int set) {
  return ZETV4CSTableDefinition::GetBaseFromNum(set) == zetv4::kEbcdicBase ? static_cast<unsigned char>(zetv4::kEbcdicBlank) : static_cast<unsigned char>(zetv4::kAsciiBlank);
}

using FieldConversion = int (*)(int, const char*, int, char*&, int);

// Steps shared by both directions once the arguments have passed: the field
// is converted from a terminated copy into a work buffer of its own, so the
// input and output may be the same array; on failure the output is blanked.
int ConvertField(FieldConversion convert, int set, const char* input, int length, char* output, unsigned char blank,
                 int* status) {
  const size_t fieldBytes = static_cast<size_t>(length);
  if (static_cast<unsigned char>(input[0]) == 0) {
    memset(output, blank, fieldBytes);
    *status = ZETV4_FIELD_CONVERTED;
    return 0;
  }

  char* copy = new (std::nothrow) char[fieldBytes + 1];
  char* work = new (std::nothrow) char[fieldBytes + 1];
  int converted = 0;
  if (copy != nullptr && work != nullptr) {
    memcpy(copy, input, fieldBytes);
    copy[fieldBytes] = '\0';
    converted = convert(set, copy, length, work, length);
  }
  delete[] copy;

  if (converted != 0) {
    memcpy(output, work, fieldBytes);
    delete[] work;
    *status = ZETV4_FIELD_CONVERTED;
    return 0;
  }
  memset(output, blank, fieldBytes);
  delete[] work;
  *status = ZETV4_FIELD_CONVERSION_FAILED;
  return 1;
}

// The checks of both converters, in their order: length, room, then that the
// current-generation side is set 120.
bool FieldArgumentsPass(int sessionSide, int length, int capacity, int* status) {
  if (length < 1) {
    *status = ZETV4_FIELD_LENGTH_BELOW_ONE;
    return false;
  }
  if (capacity < length) {
    *status = ZETV4_FIELD_OUTPUT_TOO_SMALL;
    return false;
  }
  if (sessionSide != ZETV4_SESSION_TEXT_SET) {
    *status = ZETV4_FIELD_NOT_SESSION_SIDE;
    return false;
  }
  return true;
}

bool IsCharacterSetType(int set) {
  const int type = ZETV4CSCodeSetAttributes.type[set - 1];
  return type == zetv4::kSingleByteType || type == zetv4::kDoubleByteType;
}

}  // namespace

extern "C" int trcodew(const int* sourceSet, const int* targetSet, const char* input, const int* length, char* output,
                       const int* capacity, int* status, size_t, size_t) {
  if (!ZETV4ArgumentsGiven(sourceSet, targetSet, input, length, output, capacity, status)) return 1;
  if (!FieldArgumentsPass(*targetSet, *length, *capacity, status)) return 1;
  return ConvertField(ZETV4CSInstance::ConvertV4TextToV5Text, *sourceSet, input, *length, output, static_cast<unsigned char>(zetv4::kAsciiBlank),
                      status);
}

extern "C" int trcv5v4odew(const int* sourceSet, const int* targetSet, const char* input, const int* length,
                           char* output, const int* capacity, int* status, size_t, size_t) {
  if (!ZETV4ArgumentsGiven(sourceSet, targetSet, input, length, output, capacity, status)) return 1;
  if (!FieldArgumentsPass(*sourceSet, *length, *capacity, status)) return 1;
  return ConvertField(ZETV4CSInstance::ConvertV5TextToV4Text, *targetSet, input, *length, output,
                      LegacyBlank(*targetSet), status);
}

int ZETV4ConvertFieldUnder(const ZETV4ConversionContext& context, const char* input, const int* length, char* output,
                           const int* capacity, int* error) {
  // Copies: the context is packed, its fields are not passed by address.
  const int sourceSet = context.sourceSet;
  const int targetSet = context.targetSet;
  *error = 0;
  if (trcver(&sourceSet, error) != 0) return 1;
  if (trcver(&targetSet, error) != 0) return 1;

  if (context.conversionMode == ZETV4_MODE_COPY_CHARACTERS) {
    *error = ZETV4_ERROR_BAD_PLATFORM_OR_SET;
    // A negative length is no byte count to copy.
    if (*length < 0 || *capacity < *length) return 1;
    if (crccop(input, length, output, static_cast<size_t>(1), static_cast<size_t>(1)) != 0) return 1;
    *error = 0;
    return 0;
  }

  const bool reading = ZETV4IsTrue(context.v4ToV5);
  const int sessionSide = reading ? targetSet : sourceSet;
  const int legacySide = reading ? sourceSet : targetSet;
  if (sessionSide != ZETV4_SESSION_TEXT_SET) {
    *error = ZETV4_ERROR_DIRECTION_MISMATCH;
    return 1;
  }
  if (!IsCharacterSetType(legacySide)) {
    *error = ZETV4_ERROR_BAD_PLATFORM_OR_SET;
    return 1;
  }
  const int failed = reading ? trcodew(&sourceSet, &targetSet, input, length, output, capacity, error,
                                       static_cast<size_t>(1), static_cast<size_t>(1))
                             : trcv5v4odew(&sourceSet, &targetSet, input, length, output, capacity, error,
                                           static_cast<size_t>(1), static_cast<size_t>(1));
  return failed != 0 ? 1 : 0;
}

extern "C" int trctrc(const char* input, const int* length, char* output, const int* capacity, int* error, size_t,
                      size_t) {
  if (!ZETV4ArgumentsGiven(input, length, output, capacity, error)) return 1;
  return ZETV4ConvertFieldUnder(ZETV4ContextSnapshot(), input, length, output, capacity, error);
}
