// Arrays of reals a block at a time. A block whose values all certainly
// convert with status 0 (zero, or a value whose result is certainly normal:
// nearly all real data) goes through the library's array converter, which
// is vectorised, and counts as that many status 0; any other block goes
// value by value through the library's one-value kernels (those cvtr4 and
// cvtr8 run), each status counted. Both give the same bits, so the output
// does not depend on which a block took, and the counts stay exact.
#include "RealArrays.h"

#include <cstdint>
#include <cstring>

#include "modeldata/ZETV4ArrayElements.h"
#include "modeldata/ZETV4RealArrays.h"
#include "modeldata/ZETV4RealFormats.h"

namespace v4conv {

namespace {

using namespace zetv4real;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "little-endian is the host's order");


// Each format: its exact one-value conversion, and Unsure(word), 1 unless the
// conversion of word (in host order) certainly has status 0. Unsure is
// cautious near the ends of the range: a value it is unsure of only costs its
// block the exact path. Written as arithmetic on 0 and 1, so that the loop
// over a block vectorises.
struct IbmSingleToIeee {
  using Word = uint32_t;
  static constexpr RealArrayConversion kConversion = RealArrayConversion::IbmToIeeeSingle;
  static Word Convert(Word word, int& status) { return IbmToIeeeSingle(word, status); }
  // Zero, or normalised with 34 <= E <= 96: the IEEE exponent 4E - 130 less
  // 0..3 leading zero bits lies in 1..254.
  __attribute__((always_inline)) static Word Unsure(Word word) {
    const Word fraction = word & 0x00FFFFFFu;
    const Word exponent = (word >> 24) & 0x7Fu;
    return static_cast<Word>(fraction != 0) & (static_cast<Word>(fraction < 0x00100000u) | static_cast<Word>(exponent - 34u > 62u));
  }
};
struct IeeeSingleToIbm {
  using Word = uint32_t;
  static constexpr RealArrayConversion kConversion = RealArrayConversion::IeeeToIbmSingle;
  static Word Convert(Word word, int& status) { return IeeeToIbmSingle(word, status); }
  // Zero (either sign), or a normal number: 1 <= e <= 254.
  __attribute__((always_inline)) static Word Unsure(Word word) {
    const Word biased = (word >> 23) & 0xFFu;
    return static_cast<Word>((word & ~kSignBit) != 0) & static_cast<Word>(biased - 1u > 253u);
  }
};
// A 64-bit value in host order: the high word (sign, exponent, top of the
// fraction) is bits 32..63.
template <RealWords (*Kernel)(RealWords, int&)>
uint64_t OnDouble(uint64_t word, int& status) {
  const RealWords converted = Kernel(RealWords{static_cast<uint32_t>(word >> 32), static_cast<uint32_t>(word)}, status);
  return (static_cast<uint64_t>(converted.high) << 32) | converted.low;
}
constexpr uint64_t kSignBit64 = uint64_t{1} << 63;
struct IbmDoubleToIeee {
  using Word = uint64_t;
  static constexpr RealArrayConversion kConversion = RealArrayConversion::IbmToIeeeDouble;
  static Word Convert(Word word, int& status) { return OnDouble<IbmToIeeeDouble>(word, status); }
  // Zero, or normalised: every normalised IBM double has a normal IEEE result.
  __attribute__((always_inline)) static Word Unsure(Word word) {
    const Word fraction = word & 0x00FFFFFFFFFFFFFFu;
    return static_cast<Word>(fraction != 0) & static_cast<Word>((fraction >> 52) == 0);
  }
};
struct IeeeDoubleToIbm {
  using Word = uint64_t;
  static constexpr RealArrayConversion kConversion = RealArrayConversion::IeeeToIbmDouble;
  static Word Convert(Word word, int& status) { return OnDouble<IeeeToIbmDouble>(word, status); }
  // Zero (either sign), or 763 <= e <= 1274: 0 <= E <= 127.
  __attribute__((always_inline)) static Word Unsure(Word word) {
    const Word biased = (word >> 52) & 0x7FFu;
    return static_cast<Word>((word & ~kSignBit64) != 0) & static_cast<Word>(biased - 763u > 511u);
  }
};

// Values a block: 16 KiB of singles, small enough to stay in the first-level
// cache between the check and the conversion, large enough that the library
// call and its dispatch are nothing beside the block.
constexpr size_t kBlockValues = 4096;

// Whether every value of bytes[0, count) certainly converts with status 0.
// Inlined into a baseline and an AVX2 copy: the byte swaps of a big-endian
// input vectorise only with a byte shuffle, which AVX2 has and SSE2 has not.
template <typename Format, bool swapIn>
__attribute__((always_inline)) inline bool AllCertainIn(const unsigned char* bytes, size_t count) {
  using Word = typename Format::Word;
  // Whole groups of a fixed count, which the compiler lays out as vectors
  // whatever its cost model; then the values after the last whole group.
  constexpr size_t kGroup = 32;
  Word unsure = 0;
  size_t i = 0;
  for (; i + kGroup <= count; i += kGroup) {
    for (size_t j = 0; j < kGroup; ++j) {
      Word word = LoadElement<Word>(bytes + (i + j) * sizeof(Word));
      if (swapIn) word = Reversed(word);
      unsure |= Format::Unsure(word);
    }
  }
  for (; i < count; ++i) {
    Word word = LoadElement<Word>(bytes + i * sizeof(Word));
    if (swapIn) word = Reversed(word);
    unsure |= Format::Unsure(word);
  }
  return unsure == 0;
}
template <typename Format, bool swapIn>
bool AllCertainBaseline(const unsigned char* bytes, size_t count) {
  return AllCertainIn<Format, swapIn>(bytes, count);
}
#if defined(__x86_64__)
template <typename Format, bool swapIn>
__attribute__((target("avx2"))) bool AllCertainAvx2(const unsigned char* bytes, size_t count) {
  return AllCertainIn<Format, swapIn>(bytes, count);
}
#endif

// The AVX2 copy where the library's array converter runs its AVX2 path: the
// same question about the processor, asked once, by the library. (On
// aarch64 the baseline copy is NEON already.)
template <typename Format, bool swapIn>
bool AllCertain(const unsigned char* bytes, size_t count) {
#if defined(__x86_64__)
  if (RealArrayPathRuns(RealArrayPath::Avx2Blocks)) return AllCertainAvx2<Format, swapIn>(bytes, count);
#endif
  return AllCertainBaseline<Format, swapIn>(bytes, count);
}

template <typename Format, bool swapIn, bool swapOut>
void ConvertEach(unsigned char* bytes, size_t count, RealStatusCounts& counts) {
  using Word = typename Format::Word;
  for (size_t i = 0; i < count; ++i) {
    unsigned char* at = bytes + i * sizeof(Word);
    Word word = LoadElement<Word>(at);
    if (swapIn) word = Reversed(word);
    int status = kRealConverted;
    word = Format::Convert(word, status);
    if (swapOut) word = Reversed(word);
    StoreElement(at, word);
    ++counts[static_cast<size_t>(status)];
  }
}

template <typename Format, bool swapIn, bool swapOut>
void ConvertInBlocks(unsigned char* bytes, size_t count, RealStatusCounts& counts) {
  using Word = typename Format::Word;
  const RealArrayJob job{Format::kConversion, swapIn, swapOut};
  for (size_t start = 0; start < count; start += kBlockValues) {
    unsigned char* block = bytes + start * sizeof(Word);
    const size_t values = count - start < kBlockValues ? count - start : kBlockValues;
    if (AllCertain<Format, swapIn>(block, values)) {
      int ignored = kRealConverted;
      zetv4real::ConvertRealArray(job, block, values, ignored);
      counts[kRealConverted] += static_cast<long long>(values);
    } else {
      ConvertEach<Format, swapIn, swapOut>(block, values, counts);
    }
  }
}

template <typename Format>
void ConvertInOrders(const RealArrayFormat& format, unsigned char* bytes, size_t count, RealStatusCounts& counts) {
  if (format.bigEndian) {
    if (format.outBigEndian) {
      ConvertInBlocks<Format, true, true>(bytes, count, counts);
    } else {
      ConvertInBlocks<Format, true, false>(bytes, count, counts);
    }
  } else if (format.outBigEndian) {
    ConvertInBlocks<Format, false, true>(bytes, count, counts);
  } else {
    ConvertInBlocks<Format, false, false>(bytes, count, counts);
  }
}

}  // namespace

void ConvertRealArray(const RealArrayFormat& format, unsigned char* bytes, size_t count, RealStatusCounts& counts) {
  if (format.width == 4) {
    if (format.ibmToIeee) {
      ConvertInOrders<IbmSingleToIeee>(format, bytes, count, counts);
    } else {
      ConvertInOrders<IeeeSingleToIbm>(format, bytes, count, counts);
    }
  } else if (format.ibmToIeee) {
    ConvertInOrders<IbmDoubleToIeee>(format, bytes, count, counts);
  } else {
    ConvertInOrders<IeeeDoubleToIbm>(format, bytes, count, counts);
  }
}

}  // namespace v4conv
