// Numeric arrays of a legacy model converted in place as the conversion
// context says: byte reversal of 16-, 32- and 64-bit elements, the integer
// converters with their copy array, and the real converters, which convert
// whole arrays with results bit for bit those of trans4 and trans8.
#include <limits.h>
#include <stdint.h>
#include <string.h>

#include "ZETLegacyRuntime.h"
#include "ZETV4DataAdminEntries.h"
#include "catalogue/ZETV4CSAttributeBlock.h"
#include "modeldata/ZETV4ArrayElements.h"
#include "modeldata/ZETV4ConversionContext.h"
#include "modeldata/ZETV4EntryArguments.h"
#include "modeldata/ZETV4RealArrays.h"
#include "modeldata/ZETV4RealFormats.h"
#include "modeldata/ZETV4WorkingStorage.h"

using namespace zetv4real;

namespace {

template <typename Word>
void ReverseElements(void* array, int count) {
  unsigned char* bytes = static_cast<unsigned char*>(array);
  for (int i = 0; i < count; ++i) {
    unsigned char* at = bytes + static_cast<size_t>(i) * sizeof(Word);
    StoreElement(at, Reversed(LoadElement<Word>(at)));
  }
}

// Byte count for the debug hook. count * width can pass INT_MAX for a count
// near the top of its range; it is worked out in 64 bits and clamped to the
// int range instead of wrapping.
int HookByteCount(int count, int width) {
  const int64_t bytes = static_cast<int64_t>(count) * width;
  if (bytes > INT_MAX) return INT_MAX;
  if (bytes < INT_MIN) return INT_MIN;
  return static_cast<int>(bytes);
}

void AnnounceArray(const void* array, int count, int width, const char* tag, int& byteCount, int& status) {
  byteCount = HookByteCount(count, width);
  cvtdbg_set(array, &byteCount, tag, &status, static_cast<size_t>(1));
}

// cvti2 and cvti4: the copy array receives the values before conversion when
// writing legacy data and after it when reading. memmove keeps the copy whole
// even when the two arrays overlap; the same array is left as it is.
template <typename Word>
void ConvertIntegers(const ZETV4ConversionContext& context, void* array, int count, void* copy) {
  const bool reading = ZETV4IsTrue(context.v4ToV5);
  const size_t bytes = count > 0 ? static_cast<size_t>(count) * sizeof(Word) : 0;
  if (!reading && bytes != 0 && copy != array) memmove(copy, array, bytes);
  if (ZETV4ByteOrdersDiffer(context.sourceByteOrder, context.targetByteOrder)) ReverseElements<Word>(array, count);
  if (reading && bytes != 0 && copy != array) memmove(copy, array, bytes);
}

// The real converters. The format conversion needs host-order words: when
// big-endian data are read the bytes are reversed before it, when big-endian
// data are written after it. Only the last element's status survives, as
// the element-by-element loop would leave it.
template <typename Word>
void ConvertReals(const ZETV4ConversionContext& context, RealArrayConversion toIeee, RealArrayConversion toIbm,
                  void* array, int count, int& status) {
  if (count <= 0) return;
  const int fromFormat = context.sourceRealFormat, toFormat = context.targetRealFormat;
  const int fromOrder = context.sourceByteOrder, toOrder = context.targetByteOrder;
  const bool ibmToIeee = fromFormat == ZETV4_REAL_FORMAT_IBM && toFormat == ZETV4_REAL_FORMAT_IEEE;
  const bool ieeeToIbm = fromFormat == ZETV4_REAL_FORMAT_IEEE && toFormat == ZETV4_REAL_FORMAT_IBM;
  bool reverseBefore = fromOrder == ZETV4_BYTE_ORDER_BIG && toOrder == ZETV4_BYTE_ORDER_LITTLE;
  bool reverseAfter = fromOrder == ZETV4_BYTE_ORDER_LITTLE && toOrder == ZETV4_BYTE_ORDER_BIG;
  // Both sides big-endian (never set up by trcinit or trcv5v4init): the words
  // are not in host order, so a format conversion reverses them around itself
  // and the array stays big-endian.
  if ((ibmToIeee || ieeeToIbm) && fromOrder == ZETV4_BYTE_ORDER_BIG && toOrder == ZETV4_BYTE_ORDER_BIG) {
    reverseBefore = true;
    reverseAfter = true;
  }
  if (ibmToIeee || ieeeToIbm) {
    const RealArrayJob job{ibmToIeee ? toIeee : toIbm, reverseBefore, reverseAfter};
    ConvertRealArray(job, static_cast<unsigned char*>(array), static_cast<size_t>(count), status);
  } else {
    // Formats agree: at most a reversal, and every element's status is 0.
    if (reverseBefore || reverseAfter) ReverseElements<Word>(array, count);
    status = kRealConverted;
  }
}

}  // namespace

extern "C" {

ZETV4_API int swapi2(void* array, const int* count) {
  if (!ZETV4ArgumentsGiven(array, count)) return 0;
  ReverseElements<uint16_t>(array, *count);
  return 0;
}

ZETV4_API int swapi4(void* array, const int* count) {
  if (!ZETV4ArgumentsGiven(array, count)) return 0;
  ReverseElements<uint32_t>(array, *count);
  return 0;
}

ZETV4_API int swapr8(void* array, const int* count) {
  if (!ZETV4ArgumentsGiven(array, count)) return 0;
  ReverseElements<uint64_t>(array, *count);
  return 0;
}

ZETV4_API int cvti2(void* array, const int* count, void* copy) {
  if (!ZETV4ArgumentsGiven(array, count, copy)) return 0;
  const int n = *count;
  // cvti2 never writes its status word; the hook sees it as it stands.
  AnnounceArray(array, n, 2, "i", ZETV4Working.arrayByteCount.cvti2, ZETV4Working.arrayStatus.cvti2);
  ConvertIntegers<uint16_t>(ZETV4ContextSnapshot(), array, n, copy);
  return 0;
}

ZETV4_API int cvti4(void* array, const int* count, void* copy) {
  if (!ZETV4ArgumentsGiven(array, count, copy)) return 0;
  const int n = *count;
  AnnounceArray(array, n, 4, "I", ZETV4Working.arrayByteCount.cvti4, ZETV4Working.arrayStatus.cvti4);
  ConvertIntegers<uint32_t>(ZETV4ContextSnapshot(), array, n, copy);
  ZETV4Working.arrayStatus.cvti4 = 0;
  return 0;
}

ZETV4_API int cvtr4(void* array, const int* count) {
  if (!ZETV4ArgumentsGiven(array, count)) return 0;
  const int n = *count;
  AnnounceArray(array, n, 4, "r", ZETV4Working.arrayByteCount.cvtr4, ZETV4Working.arrayStatus.cvtr4);
  ConvertReals<uint32_t>(ZETV4ContextSnapshot(), RealArrayConversion::IbmToIeeeSingle,
                         RealArrayConversion::IeeeToIbmSingle, array, n, ZETV4Working.arrayStatus.cvtr4);
  return 0;
}

ZETV4_API int cvtr8(void* array, const int* count) {
  if (!ZETV4ArgumentsGiven(array, count)) return 0;
  const int n = *count;
  AnnounceArray(array, n, 8, "R", ZETV4Working.arrayByteCount.cvtr8, ZETV4Working.arrayStatus.cvtr8);
  ConvertReals<uint64_t>(ZETV4ContextSnapshot(), RealArrayConversion::IbmToIeeeDouble,
                         RealArrayConversion::IeeeToIbmDouble, array, n, ZETV4Working.arrayStatus.cvtr8);
  return 0;
}

}  // extern "C"
