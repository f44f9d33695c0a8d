// The catalogue of code-page table files.
#include <gtest/gtest.h>
#include <limits.h>

#include "ZETV4CSFileDefinition.h"

namespace {

using Files = ZETV4CSFileDefinition;

TEST(FileCatalogue, LooksNamesUpByExactWholeString) {
  struct Case {
    const char* file;
    int row;
  };
  // Rows count from 1, which leaves 0 free to mean not found. The misses differ from a real name
  // by case, a missing or added character, or white space at either end.
  const Case cases[] = {
      {"CPPA932S", 1},  {"CPPAUS", 8},   {"CPPEDT", 9},    {"CPIA932", 21}, {"CPIA932S", 22},
      {"CPIA938", 23},  {"CPXI9", 41},   {"FCPVDC", 42},   {"FCUSER1", 59}, {"FCUSER12", 70},
      {"FCUSER16", 74}, {"", 0},         {"cpia932", 0},   {"CPIA932 ", 0}, {"CPIA93", 0},
      {"FCUSER", 0},    {"FCUSER17", 0}, {"CPIA932\n", 0}, {" CPIA932", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Files::IsAvailable(c.file), c.row) << '"' << c.file << '"';
  EXPECT_EQ(Files::IsAvailable(nullptr), 0);
}

TEST(FileCatalogue, RowGetters) {
  EXPECT_EQ(Files::GetTypeFromFile(23), 2);  // CPIA938
  EXPECT_EQ(Files::GetBaseFromFile(23), 2);
  EXPECT_EQ(Files::GetTypeFromFile(1), 1);
  EXPECT_EQ(Files::GetBaseFromFile(31), 1);  // CPIE930
  EXPECT_EQ(Files::GetBaseFromFile(41), 4);  // CPXI9
  EXPECT_EQ(Files::GetTypeFromFile(74), 2);  // FCUSER16
  // 0 is what a failed lookup returns, so its result can go straight into the getters and gives 0
  // again; 75 is the first number past the table.
  for (int row : {0, 75, -1, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Files::GetTypeFromFile(row), 0);
    EXPECT_EQ(Files::GetBaseFromFile(row), 0);
  }
}

// As no row has type or base 0, a 0 from either getter can only mean that the row doesn't exist.
TEST(FileCatalogue, EveryRowHasAKnownTypeAndBase) {
  for (int row = 1; row <= 74; ++row) {
    SCOPED_TRACE(row);
    const int type = Files::GetTypeFromFile(row);
    const int base = Files::GetBaseFromFile(row);
    EXPECT_TRUE(type == 1 || type == 2);
    EXPECT_TRUE(base == 1 || base == 2 || base == 4);
  }
}

}  // namespace
