// Setting up the conversion context of a legacy model: trcinit for reading
// legacy data into the current generation, trcv5v4init for writing them back,
// their caller-facing entries cvtinit and cvtv5v4, and trcitm, which works out
// a model's source set and real format from its set mark word.
#include "catalogue/ZETV4Codes.h"
#include "ZETLocaleService.h"
#include "ZETV4CSTableDefinition.h"
#include "ZETV4DataAdminEntries.h"
#include "catalogue/ZETV4CSAttributeBlock.h"
#include "catalogue/ZETV4CSSetFacts.h"
#include "modeldata/ZETV4ConversionContext.h"
#include "modeldata/ZETV4EntryArguments.h"
#include "modeldata/ZETV4WorkingStorage.h"

namespace {

enum { kHeadWord = 100 };
using zetv4::kGenericAsciiPVSet;
using zetv4::kGenericEbcdicPVSet;
using zetv4::kIso646Set;

constexpr int8_t kTrueByte = -1;
constexpr int8_t kFalseByte = 0;


// A session of set 59 is either truly ISO 646 (the locale service gave no
// code page, so session text is plain ASCII) or the fallback for an ANSI code
// page the locale table lacks (1250, 1251, ...), whose text is not ISO 646.
// Only the first may be copied unchanged into a legacy set; the session keeps
// no record of which case it met, so the locale service is asked again.
bool SessionTextIsIso646() {
  char16_t answer[6] = {};
  return GetLocaleInfoW(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE, answer, 6) <= 0;
}

bool FormatsAgree(const ZETV4ConversionContext& context) {
  return context.sourceRealFormat == context.targetRealFormat && context.sourceByteOrder == context.targetByteOrder;
}

}  // namespace

extern "C" int trcinit(const int* sourceSet, const int* sourceRealFormat, const int* sourceByteOrder, int* mode,
                       int* error) {
  if (!ZETV4ArgumentsGiven(sourceSet, sourceRealFormat, sourceByteOrder, mode, error)) return 1;
  const int32_t set = *sourceSet;
  const int32_t realFormat = *sourceRealFormat;
  const int32_t byteOrder = *sourceByteOrder;
  *error = 0;

  int& sessionSet = ZETV4Working.contextSetup.sessionSet;
  initsess();
  getsessnum(&sessionSet);

  // The context is rewritten in one step, so no conversion sees it half set up.
  *mode = ZETV4WithContext([&](ZETV4ConversionContext& context) {
    context.sourceSet = set;
    context.sourceRealFormat = realFormat;
    context.sourceByteOrder = byteOrder;

    context.v4ToV5 = kTrueByte;
    context.headWord = kHeadWord;
    context.targetSet = ZETV4_SESSION_TEXT_SET;
    context.presetByte1 = kTrueByte;
    context.presetByte2 = kFalseByte;
    context.conversionMode = ZETV4_MODE_CONVERT_CHARACTERS;
    context.presetFlag1 = ZETV4_TRUE;
    context.presetFlag2 = ZETV4_TRUE;
    context.targetRealFormat = ZETV4_REAL_FORMAT_IEEE;
    context.targetByteOrder = ZETV4_BYTE_ORDER_LITTLE;

    // Session text, current-generation text and ISO 646 text need no
    // conversion to become session text.
    if (context.sourceSet == sessionSet || context.sourceSet == ZETV4_SESSION_TEXT_SET || context.sourceSet == kIso646Set) {
      context.conversionMode = ZETV4_MODE_COPY_CHARACTERS;
      context.targetSet = context.sourceSet;
    }
    if (context.targetSet == context.sourceSet && FormatsAgree(context)) context.conversionMode = ZETV4_MODE_NOTHING;
    return static_cast<int>(context.conversionMode);
  });
  return 0;
}

extern "C" int trcv5v4init(const int* targetSet, const int* targetRealFormat, const int* targetByteOrder, int* mode,
                           int* error) {
  if (!ZETV4ArgumentsGiven(targetSet, targetRealFormat, targetByteOrder, mode, error)) return 1;
  int nationalTarget = 0;
  trcpv(targetSet, &nationalTarget);
  const int32_t realFormat = *targetRealFormat;
  const int32_t byteOrder = *targetByteOrder;
  *error = 0;

  int& sessionSet = ZETV4Working.contextSetup.sessionSet;
  int& sessionType = ZETV4Working.contextSetup.sessionType;
  initsess();
  getsessnum(&sessionSet);
  getsesstype(&sessionType);
  // A session of set 59 counts as ISO 646 only when its text really is.
  const bool iso646Session = sessionSet == kIso646Set && SessionTextIsIso646();

  // The context is rewritten in one step, so no conversion sees it half set up.
  *mode = ZETV4WithContext([&](ZETV4ConversionContext& context) {
    context.headWord = kHeadWord;
    context.v4ToV5 = kFalseByte;
    context.sourceSet = ZETV4_SESSION_TEXT_SET;
    context.presetByte1 = kTrueByte;
    context.presetByte2 = kFalseByte;
    context.presetFlag1 = ZETV4_TRUE;
    context.presetFlag2 = ZETV4_TRUE;
    context.dbcsSessionFlag1 = ZETV4_FALSE;
    context.dbcsSessionFlag2 = ZETV4_FALSE;
    context.sourceRealFormat = ZETV4_REAL_FORMAT_IEEE;
    context.sourceByteOrder = ZETV4_BYTE_ORDER_LITTLE;
    context.targetSet = nationalTarget;
    context.targetRealFormat = realFormat;
    context.targetByteOrder = byteOrder;
    context.conversionMode = ZETV4_MODE_CONVERT_CHARACTERS;

    // Session text may be copied into the target set when it is already text
    // of that set; a double-byte session set never lets that happen.
    const bool sessionTextIsTarget = context.targetSet == sessionSet && sessionType != zetv4::kDoubleByteSession &&
                                     (sessionSet != kIso646Set || iso646Session);
    const bool iso646IntoSuperset = iso646Session && zetv4::IsOneOfSets(zetv4::kIso646SupersetSets, context.targetSet);
    if (sessionTextIsTarget || iso646IntoSuperset) {
      context.conversionMode = ZETV4_MODE_COPY_CHARACTERS;
      context.sourceSet = context.targetSet;
    }
    if (context.targetSet == context.sourceSet && FormatsAgree(context)) context.conversionMode = ZETV4_MODE_NOTHING;

    if (zetv4::IsOneOfSets(zetv4::kDoubleByteSessionSets, sessionSet) && context.targetSet != sessionSet) {
      context.dbcsSessionFlag1 = ZETV4_TRUE;
      context.dbcsSessionFlag2 = ZETV4_TRUE;
    }
    return static_cast<int>(context.conversionMode);
  });
  return 0;
}

extern "C" int trcitm(const int* platformKind, const int* markWord, int* set, int* realFormat, int* error) {
  if (!ZETV4ArgumentsGiven(platformKind, markWord, set, realFormat, error)) return 1;
  *error = 0;
  bool markPresent = false;
  if (*markWord != 0 && *markWord != 1) {
    if (trcrmk(markWord, set, error) == 0)
      markPresent = true;
    else if (*error == ZETV4_ERROR_SET_NOT_AVAILABLE)
      *error = 0;
  }

  switch (*platformKind) {
    case ZETV4_PLATFORM_ASCII_IEEE:
      if (!markPresent) *set = kGenericAsciiPVSet;
      *realFormat = ZETV4_REAL_FORMAT_IEEE;
      return 0;
    case ZETV4_PLATFORM_EBCDIC_IBM:
      if (!markPresent) *set = kGenericEbcdicPVSet;
      *realFormat = ZETV4_REAL_FORMAT_IBM;
      return 0;
    default:
      *error = ZETV4_ERROR_BAD_PLATFORM_OR_SET;
      return 1;
  }
}

extern "C" int cvtinit(const int* markWord, const int* platformKind, const int* byteOrder, int* mode, int* error) {
  if (!ZETV4ArgumentsGiven(markWord, platformKind, byteOrder, mode, error)) return 1;
  auto& setup = ZETV4Working.contextSetup;
  setup.keptByteOrder = *byteOrder;
  *mode = 0;
  *error = 0;
  if (trcitm(platformKind, markWord, &setup.set, &setup.realFormat, error) != 0) return 1;
  trcinit(&setup.set, &setup.realFormat, &setup.keptByteOrder, mode, error);
  return 0;
}

void cvtv5v4(int targetSet, int targetRealFormat, int targetByteOrder, int& mode, int& error) {
  error = 1;
  if (ZETV4CSTableDefinition::IsAvailable(targetSet) == 0) return;
  if (targetRealFormat != ZETV4_REAL_FORMAT_IBM && targetRealFormat != ZETV4_REAL_FORMAT_IEEE) return;
  // EBCDIC data live on IBM platforms, everything else with IEEE reals.
  const bool ebcdic = ZETV4CSTableDefinition::GetBaseFromNum(targetSet) == zetv4::kEbcdicBase;
  if (ebcdic && targetRealFormat != ZETV4_REAL_FORMAT_IBM) return;
  if (!ebcdic && targetRealFormat != ZETV4_REAL_FORMAT_IEEE) return;
  if (targetByteOrder != ZETV4_BYTE_ORDER_BIG && targetByteOrder != ZETV4_BYTE_ORDER_LITTLE) return;
  trcv5v4init(&targetSet, &targetRealFormat, &targetByteOrder, &mode, &error);
}
