// The array converter of reals against trans4 and trans8 taken element by
// element, on every path this processor runs, in both directions and every
// arrangement of byte reversals: every exponent of both formats with the
// fractions on the normalisation and rounding edges, each value both among
// its like and alone among common neighbours, from aligned and unaligned
// starts and with counts that do and do not fill whole blocks.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "ZETV4DataAdminEntries.h"
#include "modeldata/ZETV4RealArrays.h"
#include "support/RealReference.h"

namespace {

using namespace zetv4real;

using real_reference::ConvertOne;
using real_reference::Reverse;

uint64_t NextRandom(uint64_t& state) {
  state = state * 6364136223846793005u + 1442695040888963407u;
  return state ^ (state >> 29);
}

// Fractions below the top bits that sweep the exponents: small values, all
// ones and near it, single bits low and high, runs around the three bits a
// rounding drops, and a few arbitrary ones.
template <typename Word>
std::vector<Word> EdgeFractions(int width, int arbitrary) {
  const Word mask = static_cast<Word>((Word{1} << width) - 1);
  std::vector<Word> fractions;
  for (Word low = 0; low < 16; ++low) {
    fractions.push_back(low);
    fractions.push_back(static_cast<Word>(mask - low));
    fractions.push_back(static_cast<Word>((mask >> 1) + 1 + low));
  }
  for (int bit = 0; bit < width; ++bit) {
    if (bit >= 4 && bit < width - 4 && bit % 5 != 0) continue;  // every low and high bit, some between
    const Word one = static_cast<Word>(Word{1} << bit);
    fractions.push_back(one);
    fractions.push_back(static_cast<Word>(one | 0xC));
    fractions.push_back(static_cast<Word>((one << 1) - 1));
  }
  uint64_t state = static_cast<uint64_t>(width);
  for (int i = 0; i < arbitrary; ++i) fractions.push_back(static_cast<Word>(NextRandom(state) & mask));
  return fractions;
}

// Every pattern of the top bits (for singles the sign, the IEEE exponent and
// so the IBM exponent with its top fraction bit; for doubles the sign, the
// IEEE exponent and so the IBM exponent with its whole top digit) with each
// edge fraction below them.
template <typename Word>
std::vector<Word> EveryExponent() {
  constexpr int topBits = sizeof(Word) == 4 ? 9 : 12;
  constexpr int width = static_cast<int>(sizeof(Word) * 8) - topBits;
  const std::vector<Word> fractions = EdgeFractions<Word>(width, sizeof(Word) == 4 ? 48 : 8);
  std::vector<Word> words;
  for (Word top = 0; top < (Word{1} << topBits); ++top)
    for (Word fraction : fractions) words.push_back(static_cast<Word>(top << width) | fraction);
  return words;
}

struct Job {
  RealArrayJob job;
  int direction;  // of trans4 and trans8
  const char* name;
};

template <typename Word>
std::vector<Job> JobsOf() {
  const bool single = sizeof(Word) == 4;
  using C = RealArrayConversion;
  const C toIeee = single ? C::IbmToIeeeSingle : C::IbmToIeeeDouble;
  const C toIbm = single ? C::IeeeToIbmSingle : C::IeeeToIbmDouble;
  return {
      {{toIeee, false, false}, 0, "IBM to IEEE"},
      {{toIeee, true, false}, 0, "big-endian IBM to IEEE"},
      {{toIeee, false, true}, 0, "IBM to big-endian IEEE"},
      {{toIeee, true, true}, 0, "big-endian to big-endian, IBM to IEEE"},
      {{toIbm, false, false}, 1, "IEEE to IBM"},
      {{toIbm, true, false}, 1, "big-endian IEEE to IBM"},
      {{toIbm, false, true}, 1, "IEEE to big-endian IBM"},
      {{toIbm, true, true}, 1, "big-endian to big-endian, IEEE to IBM"},
  };
}

// 1.0 in the source format, as stored before any reversal: a value every
// path converts by its common case.
template <typename Word>
Word CommonNeighbour(const Job& job) {
  const Word one = real_reference::OneInSourceFormat<Word>(job.direction);
  return job.job.reverseBefore ? Reverse(one) : one;
}

// Each value followed by neighbours that the common case converts.
template <typename Word>
std::vector<Word> AloneAmongCommon(const std::vector<Word>& words, Word neighbour) {
  std::vector<Word> spread;
  for (Word word : words) {
    spread.push_back(word);
    spread.insert(spread.end(), 5, neighbour);
  }
  return spread;
}

template <typename Word>
std::vector<Word> OneByOne(const Job& job, const std::vector<Word>& input, int& lastStatus) {
  std::vector<Word> expected(input);
  for (Word& word : expected) {
    const Word w = ConvertOne(job.job.reverseBefore ? Reverse(word) : word, job.direction, lastStatus);
    word = job.job.reverseAfter ? Reverse(w) : w;
  }
  return expected;
}

const RealArrayPath kPaths[] = {RealArrayPath::Exact, RealArrayPath::Blocks, RealArrayPath::Avx2Blocks};
const char* NameOf(RealArrayPath path) {
  return path == RealArrayPath::Exact ? "exact" : path == RealArrayPath::Blocks ? "blocks" : "AVX2 blocks";
}

template <typename Word>
void ExpectSameAsOneByOne(const std::vector<Word>& input, const Job& job, size_t offset) {
  int lastStatus = -1;
  const std::vector<Word> expected = OneByOne(job, input, lastStatus);
  for (RealArrayPath path : kPaths) {
    if (!RealArrayPathRuns(path)) continue;
    SCOPED_TRACE(testing::Message() << NameOf(path) << ", " << job.name << ", offset " << offset << ", "
                                    << input.size() << " values");
    std::vector<unsigned char> area(offset + input.size() * sizeof(Word));
    memcpy(area.data() + offset, input.data(), input.size() * sizeof(Word));
    int status = -1;
    ConvertRealArrayOn(path, job.job, area.data() + offset, input.size(), status);
    size_t differing = 0;
    for (size_t i = 0; i < input.size(); ++i) {
      Word got;
      memcpy(&got, area.data() + offset + i * sizeof(Word), sizeof got);
      if (got != expected[i] && ++differing <= 4)
        ADD_FAILURE() << std::hex << "element " << std::dec << i << std::hex << " from " << input[i] << ": "
                      << got << " not " << expected[i];
    }
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(status, lastStatus);
  }
}

template <typename Word>
void CheckEveryExponent() {
  const std::vector<Word> words = EveryExponent<Word>();
  for (const Job& job : JobsOf<Word>()) {
    ExpectSameAsOneByOne(words, job, 0);
    ExpectSameAsOneByOne(AloneAmongCommon(words, CommonNeighbour<Word>(job)), job, 0);
  }
}

TEST(RealArrays, SinglesOfEveryExponentAsTrans4GivesThem) { CheckEveryExponent<uint32_t>(); }

TEST(RealArrays, DoublesOfEveryExponentAsTrans8GivesThem) { CheckEveryExponent<uint64_t>(); }

// Short and odd lengths around the block sizes, from every misalignment,
// with a rare value last so the status word shows whose status it holds.
template <typename Word>
void CheckLengthsAndStarts() {
  const std::vector<Word> words = EveryExponent<Word>();
  for (const Job& job : JobsOf<Word>()) {
    for (size_t offset = 0; offset < sizeof(Word); offset += sizeof(Word) == 4 ? 1 : 3) {
      for (size_t count : {1, 2, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100}) {
        std::vector<Word> input(count, CommonNeighbour<Word>(job));
        input.back() = words[count * 7919 % words.size()];
        ExpectSameAsOneByOne(input, job, offset);
      }
    }
  }
}

TEST(RealArrays, SinglesOfAnyLengthFromAnyStart) { CheckLengthsAndStarts<uint32_t>(); }

TEST(RealArrays, DoublesOfAnyLengthFromAnyStart) { CheckLengthsAndStarts<uint64_t>(); }

TEST(RealArrays, NoElementsLeaveTheStatusAndTheBytes) {
  for (RealArrayPath path : kPaths) {
    unsigned char byte = 0x5A;
    int status = 7;
    ConvertRealArrayOn(path, RealArrayJob{RealArrayConversion::IbmToIeeeSingle, true, false}, &byte, 0, status);
    EXPECT_EQ(status, 7) << NameOf(path);
    EXPECT_EQ(byte, 0x5A) << NameOf(path);
  }
}

TEST(RealArrays, BestPathIsOneThisProcessorRuns) {
  EXPECT_TRUE(RealArrayPathRuns(BestRealArrayPath()));
  EXPECT_NE(BestRealArrayPath(), RealArrayPath::Exact);
}

}  // namespace
