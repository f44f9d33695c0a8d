// v4conv's real arrays against trans4 and trans8 taken value by value: the
// same bits and, per status, the same counts, in both directions and every
// pair of byte orders. Each value of every pattern of the sign, the exponent
// and the top fraction digit (with fractions at the edges below them) is
// converted alone among values of the common case, so that a value whose
// status is not 0 but which the fast path takes would show as a wrong count;
// and all of them together, and in arrays that do and do not fill blocks.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <array>
#include <vector>

#include "RealArrays.h"
#include "ZETV4DataAdminEntries.h"
#include "support/RealReference.h"

namespace {

using v4conv::RealArrayFormat;
using v4conv::RealStatusCounts;

using real_reference::ConvertOne;
using real_reference::Reverse;

// Every pattern of the top bits: sign, exponent and the top fraction digit
// of both formats (12 bits of a single, 16 of a double), each with fraction
// bits below them of none, one low bit, all, and an arbitrary pattern.
template <typename Word>
std::vector<Word> EveryExponent() {
  constexpr int topBits = sizeof(Word) == 4 ? 12 : 16;
  constexpr int width = static_cast<int>(sizeof(Word) * 8) - topBits;
  const Word mask = static_cast<Word>((Word{1} << width) - 1);
  const Word lows[] = {0, 1, mask, static_cast<Word>(0x5A5A5A5A5A5A5A5Au & mask)};
  std::vector<Word> words;
  for (Word top = 0; top < (Word{1} << topBits); ++top)
    for (Word low : lows) words.push_back(static_cast<Word>(top << width) | low);
  return words;
}

struct Job {
  RealArrayFormat format;
  int direction;  // of trans4 and trans8
};

template <typename Word>
std::vector<Job> JobsOf() {
  const int width = static_cast<int>(sizeof(Word));
  std::vector<Job> jobs;
  for (int direction : {0, 1})
    for (bool bigIn : {false, true})
      for (bool bigOut : {false, true}) jobs.push_back({{width, direction == 0, bigIn, bigOut}, direction});
  return jobs;
}

// 1.0 in the source format, in the input's byte order.
template <typename Word>
Word One(const Job& job) {
  const Word one = real_reference::OneInSourceFormat<Word>(job.direction);
  return job.format.bigEndian ? Reverse(one) : one;
}

// words (in host order) converted as v4conv does and value by value; false
// with a failure when bits or counts differ.
template <typename Word>
bool SameAsOneByOne(const Job& job, std::vector<Word> input) {
  RealStatusCounts expectedCounts{};
  std::vector<Word> expected(input);
  for (Word& word : expected) {
    int status = -1;
    const Word converted = ConvertOne(job.format.bigEndian ? Reverse(word) : word, job.direction, status);
    ++expectedCounts[static_cast<size_t>(status)];
    word = job.format.outBigEndian ? Reverse(converted) : converted;
  }
  RealStatusCounts counts{};
  v4conv::ConvertRealArray(job.format, reinterpret_cast<unsigned char*>(input.data()), input.size(), counts);
  if (input == expected && counts == expectedCounts) return true;
  ADD_FAILURE() << "width " << sizeof(Word) << ", direction " << job.direction << ", big-endian in "
                << job.format.bigEndian << ", out " << job.format.outBigEndian << ", " << input.size() << " values "
                << (input == expected ? "counted differently" : "converted differently") << ", first " << std::hex
                << (job.format.bigEndian ? Reverse(input.front()) : input.front());
  return false;
}

template <typename Word>
void CheckEveryExponent() {
  const std::vector<Word> words = EveryExponent<Word>();
  for (const Job& job : JobsOf<Word>()) {
    std::vector<Word> inOrder(words);
    if (job.format.bigEndian)
      for (Word& word : inOrder) word = Reverse(word);
    EXPECT_TRUE(SameAsOneByOne(job, inOrder));
    int failures = 0;
    for (size_t i = 0; i < inOrder.size() && failures < 5; ++i) {
      std::vector<Word> alone(20, One<Word>(job));
      alone[i % alone.size()] = inOrder[i];
      failures += !SameAsOneByOne(job, alone);
    }
  }
}

TEST(RealArrays, SinglesOfEveryExponentAsTrans4GivesThem) { CheckEveryExponent<uint32_t>(); }

TEST(RealArrays, DoublesOfEveryExponentAsTrans8GivesThem) { CheckEveryExponent<uint64_t>(); }

// Around the size of v4conv's blocks, with one rare value at the start, in
// the middle or at the end.
TEST(RealArrays, ArraysOfAnyLength) {
  const std::vector<uint32_t> words = EveryExponent<uint32_t>();
  for (const Job& job : JobsOf<uint32_t>()) {
    for (size_t count : {1, 2, 17, 4095, 4096, 4097, 8192, 10000}) {
      for (size_t at : {size_t{0}, count / 2, count - 1}) {
        std::vector<uint32_t> input(count, One<uint32_t>(job));
        input[at] = job.format.bigEndian ? Reverse(0x7FFFFFFFu) : 0x7FFFFFFFu;  // IBM: an overflow; IEEE: a NaN
        EXPECT_TRUE(SameAsOneByOne(job, input)) << count << " values, the rare one at " << at;
      }
    }
  }
}

}  // namespace
