// RDW and BDW framing: records cut out of input fed in pieces of any size,
// length words that cannot be named by record and offset, and blocks
// written in the short and the extended BDW form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Framing.h"

namespace {

using v4records::Framing;
using v4records::FramingProblem;
using v4records::RecordSplitter;
using Bytes = std::vector<unsigned char>;

// ok starts as true because SplitAll tests it before the first piece is fed. The problem has a
// meaning only once ok is false.
struct Split {
  bool ok = true;
  std::vector<std::string> records;
  std::vector<uint64_t> offsets;
  FramingProblem problem;
};

// Feeds the input piece by piece and collects what the splitter hands to the sink, checking on the
// way that records are numbered from 1 without a gap. The fixed length matters to Framing::Fixed.
Split SplitAll(Framing framing, const Bytes& input, size_t piece, size_t fixed = 0) {
  RecordSplitter splitter(framing, fixed);
  Split split;
  uint64_t expectedNumber = 0;
  const auto sink = [&](const unsigned char* bytes, size_t size, uint64_t number, uint64_t offset) {
    EXPECT_EQ(number, ++expectedNumber);
    split.records.emplace_back(reinterpret_cast<const char*>(bytes), size);
    split.offsets.push_back(offset);
    return true;
  };
  // Feeding stops at the first failure, and Finish runs only if there was none, so the problem
  // reported by Feed is not overwritten. Finish is what finds a record cut off by the end of the
  // input.
  for (size_t at = 0; split.ok && at < input.size(); at += piece) {
    split.ok = splitter.Feed(input.data() + at, std::min(piece, input.size() - at), sink, split.problem);
  }
  if (split.ok) split.ok = splitter.Finish(split.problem);
  return split;
}

// A length word counts its own 4 bytes: Word(6) is 00 06 00 00 and is followed by two bytes of
// data. In the extended form the top bit marks a length spread over all four bytes, so Word(9,
// true) is 80 00 00 09.
Bytes Word(size_t length, bool extended = false) {
  if (extended) {
    return {static_cast<unsigned char>(0x80 | (length >> 24)), static_cast<unsigned char>(length >> 16),
            static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
  }
  return {static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length), 0, 0};
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(Framing, RecordsComeOutWholeInPiecesOfAnySize) {
  // Two blocks, one extended: records "ab", "" and "cde", then "f".
  const Bytes input = Join({Word(4 + 6 + 4 + 7), Word(6), {'a', 'b'}, Word(4), Word(7), {'c', 'd', 'e'},
                            Word(4 + 5, true), Word(5), {'f'}});
  // With pieces of one byte every length word is split between calls, and the last size feeds the
  // whole input at once.
  for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{5}, input.size()}) {
    SCOPED_TRACE(piece);
    const Split split = SplitAll(Framing::Bdw, input, piece);
    ASSERT_TRUE(split.ok) << split.problem.message;
    EXPECT_EQ(split.records, (std::vector<std::string>{"ab", "", "cde", "f"}));
    // Offsets point at a record's data, past its RDW. The first block's BDW and RDW take bytes
    // 0-7, so "ab" is at 8; the empty record's RDW ends at 14; the second block starts at 21, and
    // its two words put "f" at 29.
    EXPECT_EQ(split.offsets, (std::vector<uint64_t>{8, 14, 18, 29}));
  }
  const Split rdw = SplitAll(Framing::Rdw, Join({Word(6), {'a', 'b'}, Word(5), {'c'}}), 1);
  EXPECT_EQ(rdw.records, (std::vector<std::string>{"ab", "c"}));
  // Pieces of 4 against records of 3 make the second record span two calls.
  const Split fixed = SplitAll(Framing::Fixed, {'a', 'b', 'c', 'd', 'e', 'f'}, 4, 3);
  EXPECT_EQ(fixed.records, (std::vector<std::string>{"abc", "def"}));
}

struct BadFraming {
  const char* what;
  Framing framing;
  Bytes input;
  uint64_t record;  // from 1
  uint64_t offset;  // of the word
  const char* message;
};

class FramingErrors : public ::testing::TestWithParam<BadFraming> {};

TEST_P(FramingErrors, NameTheRecordAndOffset) {
  const BadFraming& bad = GetParam();
  for (size_t piece : {size_t{1}, bad.input.size()}) {
    // The length 3 is passed for every case but is there for fixed_partial, whose fourth byte is
    // all there is of a second record.
    const Split split = SplitAll(bad.framing, bad.input, piece, 3);
    ASSERT_FALSE(split.ok);
    EXPECT_EQ(split.problem.record, bad.record);
    EXPECT_EQ(split.problem.offset, bad.offset);
    EXPECT_NE(split.problem.message.find(bad.message), std::string::npos) << split.problem.message;
    EXPECT_EQ(split.problem.message.rfind("record " + std::to_string(bad.record) + " at offset " +
                                              std::to_string(bad.offset) + ": ",
                                          0),
              0u)
        << split.problem.message;
  }
}

// Offsets here are those of the faulty length word, not of the data: in rdw_past_the_end the
// second RDW stands at 6 and asks for 9 bytes where 5 are left. In bdw_not_filled the block claims
// 11 bytes, and after 4 + 5 the 2 left are too few for an RDW. In bdw_block_past_the_end the
// block's word at 9 is blamed, not the RDW behind it.
const BadFraming kBadFramings[] = {
    {"rdw_shorter_than_itself", Framing::Rdw, Join({Word(5), {'a'}, Word(3)}), 2, 5, "shorter than its RDW"},
    {"rdw_low_bytes", Framing::Rdw, {0, 6, 0, 1, 'a', 'b'}, 1, 0, "not zero"},
    {"rdw_past_the_end", Framing::Rdw, Join({Word(6), {'a', 'b'}, Word(9), {'c'}}), 2, 6, "past the end of the input"},
    {"rdw_word_cut", Framing::Rdw, Join({Word(5), {'a'}, {0, 6}}), 2, 5, "past the end of the input"},
    {"bdw_shorter_than_itself", Framing::Bdw, Word(2), 1, 0, "shorter than its BDW"},
    {"bdw_not_filled", Framing::Bdw, Join({Word(4 + 5 + 2), Word(5), {'a'}, {0, 0}}), 2, 9, "do not fill it"},
    {"bdw_record_past_block", Framing::Bdw, Join({Word(4 + 6), Word(7), {'a', 'b', 'c'}}), 1, 4, "past the end of the block"},
    {"bdw_block_past_the_end", Framing::Bdw, Join({Word(4 + 5), Word(5), {'a'}, Word(40), Word(5)}), 2, 9,
     "past the end of the input"},
    {"fixed_partial", Framing::Fixed, {'a', 'b', 'c', 'd'}, 2, 3, "only 1 of its 3 bytes"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FramingErrors, ::testing::ValuesIn(kBadFramings),
                         [](const ::testing::TestParamInfo<BadFraming>& info) { return std::string(info.param.what); });

TEST(Framing, BlocksAreWrittenInTheFormTheirLengthNeeds) {
  std::string why;
  v4records::RecordFramer small(Framing::Bdw, 0, 19, 0x40);
  std::string out;
  ASSERT_TRUE(small.Add("abcd", out, why));
  ASSERT_TRUE(small.Add("efgh", out, why));  // 4 + 8 + 8 > 19: a block of its own
  // With its RDW and a BDW this record needs 13 + 4 + 4 = 21 bytes, more than any block of 19 can
  // hold. It is refused, and the comparison below shows that it leaves no trace in the output.
  EXPECT_FALSE(small.Add(std::string(13, 'x'), out, why));
  // A BDW gives the length of its whole block, so the last block can be closed only when no more
  // records will come.
  small.Finish(out);
  // The explicit length is needed because the literal holds zero bytes, at which the string would
  // otherwise end.
  EXPECT_EQ(out, std::string("\0\x0c\0\0\0\x08\0\0abcd\0\x0c\0\0\0\x08\0\0efgh", 24));
  v4records::RecordFramer large(Framing::Bdw, 0, 100000, 0x40);
  out.clear();
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(large.Add(std::string(30000, 'y'), out, why));
  large.Finish(out);
  // 4 + 2 * 30004 = 60012 bytes: beyond the short form.
  EXPECT_EQ(out.substr(0, 4), std::string("\x80\x00\xEA\x6C", 4));
  // 60012 is EA6C in hex, and the leading 80 above is the mark of the extended form. Reading the
  // block back checks that the splitter accepts that form from the framer.
  EXPECT_EQ(out.size(), 60012u);
  const Split back = SplitAll(Framing::Bdw, Bytes(out.begin(), out.end()), 4096);
  EXPECT_EQ(back.records.size(), 2u);
}

}  // namespace
