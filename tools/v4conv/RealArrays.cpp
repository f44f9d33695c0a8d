// The loops around the library's real-format kernels. Each value is loaded
// once, swapped and converted in registers and stored once; IBM singles go
// four at a time through the kernels' vector path where it covers them.
#include "RealArrays.h"

#include <cstdint>
#include <cstring>

#include "modeldata/ZETV4RealFormats.h"

namespace v4conv {

namespace {

using namespace zetv4real;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "little-endian is the host's order");

template <typename Word>
Word Load(const unsigned char* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}
template <typename Word>
void Store(unsigned char* at, Word word) {
  std::memcpy(at, &word, sizeof word);
}
inline uint32_t Swapped(uint32_t word) { return __builtin_bswap32(word); }
inline uint64_t Swapped(uint64_t word) { return __builtin_bswap64(word); }

struct IbmSingleToIeee {
  using Word = uint32_t;
  static Word Convert(Word word, int& status) { return IbmToIeeeSingle(word, status); }
};
struct IeeeSingleToIbm {
  using Word = uint32_t;
  static Word Convert(Word word, int& status) { return IeeeToIbmSingle(word, status); }
};
// A 64-bit value in host order: the high word (sign, exponent, top of the
// fraction) is bits 32..63.
template <RealWords (*Kernel)(RealWords, int&)>
struct Double {
  using Word = uint64_t;
  static Word Convert(Word word, int& status) {
    const RealWords converted = Kernel(RealWords{static_cast<uint32_t>(word >> 32), static_cast<uint32_t>(word)}, status);
    return (static_cast<uint64_t>(converted.high) << 32) | converted.low;
  }
};

template <typename Format, bool swapIn, bool swapOut>
void ConvertEach(unsigned char* bytes, size_t count, RealStatusCounts& counts) {
  using Word = typename Format::Word;
  for (size_t i = 0; i < count; ++i) {
    unsigned char* at = bytes + i * sizeof(Word);
    Word word = Load<Word>(at);
    if (swapIn) word = Swapped(word);
    int status = kRealConverted;
    word = Format::Convert(word, status);
    if (swapOut) word = Swapped(word);
    Store(at, word);
    ++counts[static_cast<size_t>(status)];
  }
}

#if defined(__SSE2__)
// Four normal IBM singles at once all have status 0; a group with any other
// value goes through the one-value kernel.
template <bool swapIn, bool swapOut>
void ConvertIbmSingles(unsigned char* bytes, size_t count, RealStatusCounts& counts) {
  size_t i = 0;
  long long normal = 0;
  for (; i + 4 <= count; i += 4) {
    unsigned char* at = bytes + i * 4;
    __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    if (swapIn) words = ReversedLanes(words);
    __m128i converted;
    if (Likely(IbmToIeeeSingleNormal4(words, converted))) {
      normal += 4;
    } else {
      uint32_t lanes[4];
      _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), words);
      for (uint32_t& lane : lanes) {
        int status = kRealConverted;
        lane = IbmToIeeeSingle(lane, status);
        ++counts[static_cast<size_t>(status)];
      }
      converted = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes));
    }
    if (swapOut) converted = ReversedLanes(converted);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), converted);
  }
  counts[kRealConverted] += normal;
  ConvertEach<IbmSingleToIeee, swapIn, swapOut>(bytes + i * 4, count - i, counts);
}
#else
template <bool swapIn, bool swapOut>
void ConvertIbmSingles(unsigned char* bytes, size_t count, RealStatusCounts& counts) {
  ConvertEach<IbmSingleToIeee, swapIn, swapOut>(bytes, count, counts);
}
#endif

template <bool swapIn, bool swapOut>
void ConvertInOrders(const RealArrayFormat& format, unsigned char* bytes, size_t count, RealStatusCounts& counts) {
  if (format.width == 4) {
    if (format.ibmToIeee) {
      ConvertIbmSingles<swapIn, swapOut>(bytes, count, counts);
    } else {
      ConvertEach<IeeeSingleToIbm, swapIn, swapOut>(bytes, count, counts);
    }
  } else if (format.ibmToIeee) {
    ConvertEach<Double<IbmToIeeeDouble>, swapIn, swapOut>(bytes, count, counts);
  } else {
    ConvertEach<Double<IeeeToIbmDouble>, swapIn, swapOut>(bytes, count, counts);
  }
}

}  // namespace

void ConvertRealArray(const RealArrayFormat& format, unsigned char* bytes, size_t count, RealStatusCounts& counts) {
  if (format.bigEndian) {
    if (format.outBigEndian) {
      ConvertInOrders<true, true>(format, bytes, count, counts);
    } else {
      ConvertInOrders<true, false>(format, bytes, count, counts);
    }
  } else if (format.outBigEndian) {
    ConvertInOrders<false, true>(format, bytes, count, counts);
  } else {
    ConvertInOrders<false, false>(format, bytes, count, counts);
  }
}

}  // namespace v4conv
