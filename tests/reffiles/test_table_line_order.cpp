// The generator's order of a table file's lines, on small tables: every code's
// last line is what the vendor reads it as and every character's last line
// the code the vendor writes it as; a cycle of such demands drops one
// encode-only line and keeps every code's reading.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TableLineOrder.h"

namespace {

using v4tablegen::kNoCharacter;
using v4tablegen::kNoCode;
using v4tablegen::OrderedLines;
using v4tablegen::OrderTableLines;
using v4tablegen::TableLine;

struct OrderCase {
  const char* name;
  std::map<unsigned int, unsigned int> reads;   // code: the character the vendor reads it as
  std::map<unsigned int, unsigned int> writes;  // character: the code the vendor writes it as
  std::vector<TableLine> expected;              // empty: check the rules only
  size_t conflicts;
};

const OrderCase kCases[] = {
    {"RoundTripOnly", {{0x41, 0x41}, {0x42, 0x42}}, {{0x41, 0x41}, {0x42, 0x42}}, {{0x41, 0x41}, {0x42, 0x42}}, 0},
    {"EncodeOnlyLineBeforeItsCode",
     {{0x8160, 0xFF5E}},
     {{0xFF5E, 0x8160}, {0x301C, 0x8160}},
     {{0x8160, 0x301C}, {0x8160, 0xFF5E}},
     0},
    {"ReadOnlyCodeBeforeTheRoundTripCode",
     {{0x81E0, 0x2252}, {0x8790, 0x2252}},
     {{0x2252, 0x81E0}},
     {{0x8790, 0x2252}, {0x81E0, 0x2252}},
     0},
    {"CharacterTheVendorDoesNotWriteKeepsCodeOrder",
     {{0xA1, 0x3042}, {0xA2, 0x3042}},
     {},
     {{0xA1, 0x3042}, {0xA2, 0x3042}},
     0},
    // 0x8141 reads as U+3001 and 0x8142 as U+3002, but the vendor writes each
    // character as the other's code: no order satisfies all four demands.
    {"CycleDropsOneEncodeOnlyLine",
     {{0x8141, 0x3001}, {0x8142, 0x3002}},
     {{0x3001, 0x8142}, {0x3002, 0x8141}},
     {},
     1},
};

class TableLineOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(TableLineOrder, LastLinesAreTheVendors) {
  const OrderCase& c = GetParam();
  std::vector<unsigned int> decode(65536, kNoCharacter);
  std::vector<unsigned int> encode(65536, kNoCode);
  for (const auto& [code, character] : c.reads) decode[code] = character;
  for (const auto& [character, code] : c.writes) encode[character] = code;
  const OrderedLines ordered = OrderTableLines(decode, encode);

  EXPECT_EQ(ordered.conflicts.size(), c.conflicts);
  if (!c.expected.empty()) {
    ASSERT_EQ(ordered.lines.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(ordered.lines[i].code, c.expected[i].code) << "line " << i;
      EXPECT_EQ(ordered.lines[i].ucs2, c.expected[i].ucs2) << "line " << i;
    }
  }
  std::map<unsigned int, unsigned int> lastOfCode;
  std::map<unsigned int, unsigned int> lastOfCharacter;
  for (const TableLine& line : ordered.lines) {
    lastOfCode[line.code] = line.ucs2;
    lastOfCharacter[line.ucs2] = line.code;
  }
  EXPECT_EQ(lastOfCode, c.reads) << "every code reads as the vendor reads it";
  size_t writtenOtherwise = 0;
  for (const auto& [character, code] : c.writes) writtenOtherwise += lastOfCharacter[character] != code;
  EXPECT_EQ(writtenOtherwise, c.conflicts);
}

INSTANTIATE_TEST_SUITE_P(Generator, TableLineOrder, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

}  // namespace
