// The array converter of reals: blocks of elements through the branch-free
// common case, a block with any element outside it again through the exact
// routine, and the elements after the last whole block exactly. Written as
// plain loops that the compiler turns into vector code: on x86-64 compiled
// twice, for the baseline instruction set and for AVX2, which the processor
// is asked for once; on aarch64 once, into NEON, which its base instruction
// set has.
#include "modeldata/ZETV4RealArrays.h"

#include "ZETProcessorFeatures.h"

#include <stdint.h>
#include <string.h>

#include "modeldata/ZETV4ArrayElements.h"
#include "modeldata/ZETV4RealCommonCase.h"
#include "modeldata/ZETV4RealFormats.h"

namespace zetv4real {

namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the host's byte order is little-endian");

// A 64-bit element in host order is one word whose bits 32..63 are the
// high word (sign, exponent, top of the fraction) of RealWords.
template <RealWords (*Exact)(RealWords, int&)>
ZETV4_REAL_KERNEL uint64_t ExactOnWord(uint64_t word, int& status) {
  const RealWords converted = Exact(RealWords{static_cast<uint32_t>(word >> 32), static_cast<uint32_t>(word)}, status);
  return (static_cast<uint64_t>(converted.high) << 32) | converted.low;
}

struct IbmSingleToIeee {
  using Word = uint32_t;
  static ZETV4_REAL_KERNEL Word Exact(Word word, int& status) { return IbmToIeeeSingle(word, status); }
  static ZETV4_REAL_KERNEL Word Common(Word word, Word& outside) { return IbmToIeeeSingleCommon(word, outside); }
};
struct IeeeSingleToIbm {
  using Word = uint32_t;
  static ZETV4_REAL_KERNEL Word Exact(Word word, int& status) { return IeeeToIbmSingle(word, status); }
  static ZETV4_REAL_KERNEL Word Common(Word word, Word& outside) { return IeeeToIbmSingleCommon(word, outside); }
};
struct IbmDoubleToIeee {
  using Word = uint64_t;
  static ZETV4_REAL_KERNEL Word Exact(Word word, int& status) { return ExactOnWord<IbmToIeeeDouble>(word, status); }
  static ZETV4_REAL_KERNEL Word Common(Word word, Word& outside) { return IbmToIeeeDoubleCommon(word, outside); }
};
struct IeeeDoubleToIbm {
  using Word = uint64_t;
  static ZETV4_REAL_KERNEL Word Exact(Word word, int& status) { return ExactOnWord<IeeeToIbmDouble>(word, status); }
  static ZETV4_REAL_KERNEL Word Common(Word word, Word& outside) { return IeeeToIbmDoubleCommon(word, outside); }
};

template <typename Format, bool reverseBefore, bool reverseAfter>
ZETV4_REAL_KERNEL void ConvertEachExactly(unsigned char* bytes, size_t count, int& status) {
  using Word = typename Format::Word;
  for (size_t i = 0; i < count; ++i) {
    unsigned char* at = bytes + i * sizeof(Word);
    Word word = LoadElement<Word>(at);
    if (reverseBefore) word = Reversed(word);
    word = Format::Exact(word, status);
    if (reverseAfter) word = Reversed(word);
    StoreElement(at, word);
  }
}

// 128 bytes a block: a few vector registers' worth, small enough that a
// block redone exactly costs little, large enough that the check of the
// flags is rare work.
template <typename Format, bool reverseBefore, bool reverseAfter>
ZETV4_REAL_KERNEL void ConvertInBlocks(unsigned char* bytes, size_t count) {
  using Word = typename Format::Word;
  constexpr size_t kBlock = 128 / sizeof(Word);
  int ignored = kRealConverted;
  size_t i = 0;
  for (; i + kBlock <= count; i += kBlock) {
    unsigned char* at = bytes + i * sizeof(Word);
    Word converted[kBlock];
    Word outside = 0;
    for (size_t j = 0; j < kBlock; ++j) {
      Word word = LoadElement<Word>(at + j * sizeof(Word));
      if (reverseBefore) word = Reversed(word);
      Word flag;
      const Word result = Format::Common(word, flag);
      outside |= flag;
      converted[j] = reverseAfter ? Reversed(result) : result;
    }
    if (Likely(outside == 0)) {
      memcpy(at, converted, sizeof converted);
    } else {
      ConvertEachExactly<Format, reverseBefore, reverseAfter>(at, kBlock, ignored);
    }
  }
  ConvertEachExactly<Format, reverseBefore, reverseAfter>(bytes + i * sizeof(Word), count - i, ignored);
}

template <typename Format>
ZETV4_REAL_KERNEL void ConvertInBlocksInOrder(const RealArrayJob& job, unsigned char* bytes, size_t count) {
  if (job.reverseBefore && job.reverseAfter) {
    ConvertInBlocks<Format, true, true>(bytes, count);
  } else if (job.reverseBefore) {
    ConvertInBlocks<Format, true, false>(bytes, count);
  } else if (job.reverseAfter) {
    ConvertInBlocks<Format, false, true>(bytes, count);
  } else {
    ConvertInBlocks<Format, false, false>(bytes, count);
  }
}

ZETV4_REAL_KERNEL void ConvertAllInBlocks(const RealArrayJob& job, unsigned char* bytes, size_t count) {
  switch (job.conversion) {
    case RealArrayConversion::IbmToIeeeSingle:
      return ConvertInBlocksInOrder<IbmSingleToIeee>(job, bytes, count);
    case RealArrayConversion::IeeeToIbmSingle:
      return ConvertInBlocksInOrder<IeeeSingleToIbm>(job, bytes, count);
    case RealArrayConversion::IbmToIeeeDouble:
      return ConvertInBlocksInOrder<IbmDoubleToIeee>(job, bytes, count);
    case RealArrayConversion::IeeeToIbmDouble:
      return ConvertInBlocksInOrder<IeeeDoubleToIbm>(job, bytes, count);
  }
}

void ConvertInBlocksBaseline(const RealArrayJob& job, unsigned char* bytes, size_t count) {
  ConvertAllInBlocks(job, bytes, count);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void ConvertInBlocksAvx2(const RealArrayJob& job, unsigned char* bytes,
                                                         size_t count) {
  ConvertAllInBlocks(job, bytes, count);
}
#endif

template <typename Format>
void ConvertExactlyInOrder(const RealArrayJob& job, unsigned char* bytes, size_t count, int& status) {
  if (job.reverseBefore && job.reverseAfter) {
    ConvertEachExactly<Format, true, true>(bytes, count, status);
  } else if (job.reverseBefore) {
    ConvertEachExactly<Format, true, false>(bytes, count, status);
  } else if (job.reverseAfter) {
    ConvertEachExactly<Format, false, true>(bytes, count, status);
  } else {
    ConvertEachExactly<Format, false, false>(bytes, count, status);
  }
}

// The element-by-element loop; with count 1 the status of one element.
void ConvertExactly(const RealArrayJob& job, unsigned char* bytes, size_t count, int& status) {
  switch (job.conversion) {
    case RealArrayConversion::IbmToIeeeSingle:
      return ConvertExactlyInOrder<IbmSingleToIeee>(job, bytes, count, status);
    case RealArrayConversion::IeeeToIbmSingle:
      return ConvertExactlyInOrder<IeeeSingleToIbm>(job, bytes, count, status);
    case RealArrayConversion::IbmToIeeeDouble:
      return ConvertExactlyInOrder<IbmDoubleToIeee>(job, bytes, count, status);
    case RealArrayConversion::IeeeToIbmDouble:
      return ConvertExactlyInOrder<IeeeDoubleToIbm>(job, bytes, count, status);
  }
}

size_t WidthOf(RealArrayConversion conversion) {
  return conversion == RealArrayConversion::IbmToIeeeSingle || conversion == RealArrayConversion::IeeeToIbmSingle
             ? 4
             : 8;
}

// The status the exact loop would leave: that of the last element, worked
// out on a copy before the blocks overwrite it.
int StatusOfLast(const RealArrayJob& job, const unsigned char* bytes, size_t count) {
  const size_t width = WidthOf(job.conversion);
  unsigned char last[8];
  memcpy(last, bytes + (count - 1) * width, width);
  int status = kRealConverted;
  ConvertExactly(job, last, 1, status);
  return status;
}

bool ProcessorHasAvx2() { return ZETProcessor().avx2; }

}  // namespace

bool RealArrayPathRuns(RealArrayPath path) {
  switch (path) {
    case RealArrayPath::Exact:
    case RealArrayPath::Blocks:
      return true;
    case RealArrayPath::Avx2Blocks:
      return ProcessorHasAvx2();
  }
  return false;
}

RealArrayPath BestRealArrayPath() {
  return ProcessorHasAvx2() ? RealArrayPath::Avx2Blocks : RealArrayPath::Blocks;
}

void ConvertRealArrayOn(RealArrayPath path, const RealArrayJob& job, unsigned char* bytes, size_t count,
                        int& status) {
  if (count == 0) return;
  if (!RealArrayPathRuns(path)) path = RealArrayPath::Exact;
  if (path == RealArrayPath::Exact) return ConvertExactly(job, bytes, count, status);
  const int last = StatusOfLast(job, bytes, count);
#if defined(__x86_64__)
  if (path == RealArrayPath::Avx2Blocks) {
    ConvertInBlocksAvx2(job, bytes, count);
  } else {
    ConvertInBlocksBaseline(job, bytes, count);
  }
#else
  ConvertInBlocksBaseline(job, bytes, count);
#endif
  status = last;
}

void ConvertRealArray(const RealArrayJob& job, unsigned char* bytes, size_t count, int& status) {
  ConvertRealArrayOn(BestRealArrayPath(), job, bytes, count, status);
}

}  // namespace zetv4real
