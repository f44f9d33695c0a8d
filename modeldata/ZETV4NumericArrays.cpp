// Numeric arrays of a legacy model converted in place as the conversion
// context says: byte reversal of 16-, 32- and 64-bit elements, the integer
// converters with their copy array, and the real converters, which run the
// single-real conversions of trans4 and trans8 element by element.
#include <limits.h>
#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "ZETLegacyRuntime.h"
#include "ZETV4DataAdminEntries.h"
#include "catalogue/ZETV4CSAttributeBlock.h"
#include "modeldata/ZETV4ConversionContext.h"
#include "modeldata/ZETV4EntryArguments.h"
#include "modeldata/ZETV4RealFormats.h"
#include "modeldata/ZETV4WorkingStorage.h"

using namespace zetv4real;

namespace {

enum { kBigEndian = 1, kLittleEndian = 2 };
enum { kIbmFormat = 1, kIeeeFormat = 2 };

// The elements of an array, possibly unaligned, read and written through
// memcpy. Reversal of a 64-bit element is a reversal of the 8 bytes.
template <typename Word>
inline Word LoadWord(const unsigned char* at) {
  Word word;
  memcpy(&word, at, sizeof word);
  return word;
}
template <typename Word>
inline void StoreWord(unsigned char* at, Word word) {
  memcpy(at, &word, sizeof word);
}
inline uint16_t Reversed(uint16_t word) { return __builtin_bswap16(word); }
inline uint32_t Reversed(uint32_t word) { return __builtin_bswap32(word); }
inline uint64_t Reversed(uint64_t word) { return __builtin_bswap64(word); }

template <typename Word>
void ReverseElements(void* array, int count) {
  unsigned char* bytes = static_cast<unsigned char*>(array);
  for (int i = 0; i < count; ++i) {
    unsigned char* at = bytes + static_cast<size_t>(i) * sizeof(Word);
    StoreWord(at, Reversed(LoadWord<Word>(at)));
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
// data are written after it. Each element is loaded once, reversed and
// converted in registers and stored once; only the last element's status
// survives the loop, so the loop keeps it in a local.
struct Ibm4ToIeee {
  using Word = uint32_t;
  static Word Convert(Word word, int& status) { return IbmToIeeeSingle(word, status); }
};
struct Ieee4ToIbm {
  using Word = uint32_t;
  static Word Convert(Word word, int& status) { return IeeeToIbmSingle(word, status); }
};

// 64-bit elements as host-order words: the low word at byte offset 0, the
// high word at offset 4, which on the little-endian host are bits 0..31 and
// 32..63 of the element loaded as one 64-bit word.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "byte order 2, little-endian, is the host's");
template <RealWords (*Kernel)(RealWords, int&)>
struct Real8 {
  using Word = uint64_t;
  static Word Convert(Word word, int& status) {
    const RealWords converted =
        Kernel(RealWords{static_cast<uint32_t>(word >> 32), static_cast<uint32_t>(word)}, status);
    return (static_cast<uint64_t>(converted.high) << 32) | converted.low;
  }
};
using Ibm8ToIeee = Real8<IbmToIeeeDouble>;
using Ieee8ToIbm = Real8<IeeeToIbmDouble>;

#if defined(__SSE2__)
// IBM singles to IEEE four at a time; a group with a lane off the normal path
// goes through the one-value conversion. The status after the loop is the
// last element's, worked out on its own before the loop overwrites it.
template <bool reverseBefore, bool reverseAfter>
void ConvertIbmSinglesFourAtATime(unsigned char* bytes, int count, int& status) {
  uint32_t lastWord = LoadWord<uint32_t>(bytes + static_cast<size_t>(count - 1) * 4);
  if (reverseBefore) lastWord = Reversed(lastWord);
  int last;
  IbmToIeeeSingle(lastWord, last);
  int ignored;
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    unsigned char* at = bytes + static_cast<size_t>(i) * 4;
    __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    if (reverseBefore) words = ReversedLanes(words);
    __m128i converted;
    if (!Likely(IbmToIeeeSingleNormal4(words, converted))) {
      uint32_t lanes[4];
      _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), words);
      for (uint32_t& lane : lanes) lane = IbmToIeeeSingle(lane, ignored);
      converted = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes));
    }
    if (reverseAfter) converted = ReversedLanes(converted);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), converted);
  }
  for (; i < count; ++i) {
    unsigned char* at = bytes + static_cast<size_t>(i) * 4;
    uint32_t word = LoadWord<uint32_t>(at);
    if (reverseBefore) word = Reversed(word);
    word = IbmToIeeeSingle(word, ignored);
    if (reverseAfter) word = Reversed(word);
    StoreWord(at, word);
  }
  status = last;
}
#endif

template <typename Format, bool reverseBefore, bool reverseAfter>
void ConvertRealLoop(unsigned char* bytes, int count, int& status) {
#if defined(__SSE2__)
  constexpr bool fourAtATime = std::is_same<Format, Ibm4ToIeee>::value;
#else
  constexpr bool fourAtATime = false;
#endif
  if constexpr (fourAtATime) {
    ConvertIbmSinglesFourAtATime<reverseBefore, reverseAfter>(bytes, count, status);
  } else {
    using Word = typename Format::Word;
    int last = kRealConverted;
    for (int i = 0; i < count; ++i) {
      unsigned char* at = bytes + static_cast<size_t>(i) * sizeof(Word);
      Word word = LoadWord<Word>(at);
      if (reverseBefore) word = Reversed(word);
      word = Format::Convert(word, last);
      if (reverseAfter) word = Reversed(word);
      StoreWord(at, word);
    }
    status = last;
  }
}

template <typename Format>
void ConvertRealsInOrder(unsigned char* bytes, int count, int& status, bool reverseBefore, bool reverseAfter) {
  if (reverseBefore && reverseAfter) {
    ConvertRealLoop<Format, true, true>(bytes, count, status);
  } else if (reverseBefore) {
    ConvertRealLoop<Format, true, false>(bytes, count, status);
  } else if (reverseAfter) {
    ConvertRealLoop<Format, false, true>(bytes, count, status);
  } else {
    ConvertRealLoop<Format, false, false>(bytes, count, status);
  }
}

template <typename ToIeee, typename ToIbm>
void ConvertReals(const ZETV4ConversionContext& context, void* array, int count, int& status) {
  if (count <= 0) return;
  const bool ibmToIeee = context.sourceRealFormat == kIbmFormat && context.targetRealFormat == kIeeeFormat;
  const bool ieeeToIbm = context.sourceRealFormat == kIeeeFormat && context.targetRealFormat == kIbmFormat;
  bool reverseBefore = context.sourceByteOrder == kBigEndian && context.targetByteOrder == kLittleEndian;
  bool reverseAfter = context.sourceByteOrder == kLittleEndian && context.targetByteOrder == kBigEndian;
  // Both sides big-endian (never set up by trcinit or trcv5v4init): the words
  // are not in host order, so a format conversion reverses them around itself
  // and the array stays big-endian.
  if ((ibmToIeee || ieeeToIbm) && context.sourceByteOrder == kBigEndian && context.targetByteOrder == kBigEndian) {
    reverseBefore = true;
    reverseAfter = true;
  }
  unsigned char* bytes = static_cast<unsigned char*>(array);
  if (ibmToIeee) {
    ConvertRealsInOrder<ToIeee>(bytes, count, status, reverseBefore, reverseAfter);
  } else if (ieeeToIbm) {
    ConvertRealsInOrder<ToIbm>(bytes, count, status, reverseBefore, reverseAfter);
  } else {
    // Formats agree: at most a reversal, and every element's status is 0.
    if (reverseBefore || reverseAfter) ReverseElements<typename ToIeee::Word>(array, count);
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
  ConvertReals<Ibm4ToIeee, Ieee4ToIbm>(ZETV4ContextSnapshot(), array, n, ZETV4Working.arrayStatus.cvtr4);
  return 0;
}

ZETV4_API int cvtr8(void* array, const int* count) {
  if (!ZETV4ArgumentsGiven(array, count)) return 0;
  const int n = *count;
  AnnounceArray(array, n, 8, "R", ZETV4Working.arrayByteCount.cvtr8, ZETV4Working.arrayStatus.cvtr8);
  ConvertReals<Ibm8ToIeee, Ieee8ToIbm>(ZETV4ContextSnapshot(), array, n, ZETV4Working.arrayStatus.cvtr8);
  return 0;
}

}  // extern "C"
