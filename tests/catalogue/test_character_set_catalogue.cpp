// The character-set catalogue on its own and against the file catalogue.
#include <gtest/gtest.h>
#include <limits.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ZETV4CSFileDefinition.h"
#include "ZETV4CSTableDefinition.h"

namespace {

using Cat = ZETV4CSTableDefinition;

std::vector<int> KnownSets() {
  std::vector<int> sets;
  for (int num = 1; num <= 335; ++num)
    if (Cat::IsAvailable(num)) sets.push_back(num);
  return sets;
}

TEST(CharacterSetCatalogue, NumbersOutsideTheTableOrInEmptyRowsGiveNothing) {
  for (int num : {0, -1, 336, 4, 16, 119, 121, 300, 318, 1000, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(num);
    EXPECT_EQ(Cat::IsAvailable(num), 0);
    EXPECT_EQ(Cat::GetNameFromNum(num), nullptr);
    EXPECT_EQ(Cat::GetTypeFromNum(num), 0);
    EXPECT_EQ(Cat::GetBaseFromNum(num), 0);
    EXPECT_EQ(Cat::GetSBCSFromNum(num), 0);
    EXPECT_EQ(Cat::GetFileFromNum(num), nullptr);
  }
}

// Rows at the ends of runs and the rows with something special about them.
TEST(CharacterSetCatalogue, RowsAtTheEdges) {
  struct Row {
    int num;
    const char* name;
    int type, base, sbcs;
    const char* file;
  };
  const Row rows[] = {
      {1, "ASCII-PV", 1, 2, 0, nullptr},         {2, "EBCDIC-PV", 1, 1, 0, nullptr},
      {3, "ASCII-JP", 1, 2, 0, "CPPA932S"},      {5, "ASCII-PV-US", 1, 2, 0, "CPPAUS"},
      {15, "ASCII-PV-TWN", 2, 2, 1, "CPETW"},    {20, "EBCDIC-PV-US", 1, 1, 0, "CPPEUS"},
      {28, "EBCDIC-PV-HGL", 2, 1, 2, "CPIE933"}, {34, "IBM-930", 2, 1, 0, "CPIE930"},
      {35, "IBM-933", 2, 1, 0, "CPIE933"},       {48, "EBCDIC-HGL", 2, 1, 40, "CPIE933"},
      {59, "ISO646", 1, 4, 0, "CPXI646"},        {65, "ISO8859-5", 1, 4, 0, "CPXI5"},
      {83, "EUC-JP", 2, 2, 59, "CPEJP"},         {91, "HP15-JP", 2, 2, 90, "CPIA932"},
      {120, "UCS_2", 8, 4, 0, nullptr},          {301, "PVIT", 1, 2, 0, "FCPVIT"},
      {317, "PVSD", 1, 2, 0, "FCPVSD"},          {320, "USER1", 1, 2, 0, "FCUSER1"},
      {331, "USER12", 1, 2, 0, "FCUSER12"},      {332, "USER13", 2, 2, 328, "FCUSER13"},
      {335, "USER16", 2, 2, 331, "FCUSER16"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.num);
    EXPECT_EQ(Cat::IsAvailable(row.num), 1);
    EXPECT_STREQ(Cat::GetNameFromNum(row.num), row.name);
    EXPECT_EQ(Cat::GetTypeFromNum(row.num), row.type);
    EXPECT_EQ(Cat::GetBaseFromNum(row.num), row.base);
    EXPECT_EQ(Cat::GetSBCSFromNum(row.num), row.sbcs);
    if (row.file == nullptr) {
      EXPECT_EQ(Cat::GetFileFromNum(row.num), nullptr);
    } else {
      EXPECT_STREQ(Cat::GetFileFromNum(row.num), row.file);
    }
  }
}

TEST(CharacterSetCatalogue, KnowsEightyOneSetsWithUniqueNames) {
  const std::vector<int> sets = KnownSets();
  EXPECT_EQ(sets.size(), 81u);
  std::set<std::string> names;
  for (int num : sets) names.insert(Cat::GetNameFromNum(num));
  EXPECT_EQ(names.size(), sets.size());
}

// Font-code sets are named after their file: FC followed by the set name.
TEST(CharacterSetCatalogue, FontCodeSetsAreNamedAfterTheirFile) {
  for (int num = 301; num <= 335; ++num) {
    if (!Cat::IsAvailable(num)) continue;
    SCOPED_TRACE(num);
    EXPECT_EQ(std::string("FC") + Cat::GetNameFromNum(num), Cat::GetFileFromNum(num));
  }
  for (int k = 1; k <= 16; ++k) EXPECT_EQ(Cat::GetNameFromNum(319 + k), "USER" + std::to_string(k));
}

// A double-byte set's partner is a known single-byte set of the same base
// coding; single-byte sets have none, nor have the double-byte sets 34 and 35.
TEST(CharacterSetCatalogue, PartnersAreSingleByteSetsOfTheSameBase) {
  for (int num : KnownSets()) {
    SCOPED_TRACE(num);
    const int partner = Cat::GetSBCSFromNum(num);
    if (Cat::GetTypeFromNum(num) != 2 || num == 34 || num == 35) {
      EXPECT_EQ(partner, 0);
      continue;
    }
    EXPECT_EQ(Cat::GetTypeFromNum(partner), 1);
    if (num != 80 && num != 81 && num != 82 && num != 83) {  // EUC sets pair with ISO646
      EXPECT_EQ(Cat::GetBaseFromNum(partner), Cat::GetBaseFromNum(num));
    }
  }
}

// Every file a set names is catalogued with the set's type and base coding.
TEST(CharacterSetCatalogue, AgreesWithTheFileCatalogue) {
  for (int num : KnownSets()) {
    const char* file = Cat::GetFileFromNum(num);
    if (file == nullptr) continue;
    SCOPED_TRACE(num);
    const int row = ZETV4CSFileDefinition::IsAvailable(file);
    ASSERT_NE(row, 0) << file;
    EXPECT_EQ(ZETV4CSFileDefinition::GetTypeFromFile(row), Cat::GetTypeFromNum(num));
    EXPECT_EQ(ZETV4CSFileDefinition::GetBaseFromFile(row), Cat::GetBaseFromNum(num));
  }
}

TEST(CharacterSetCatalogue, SharedFilesAndFilesNamedByNoSet) {
  std::map<std::string, std::vector<int>> setsOfFile;
  for (int num : KnownSets())
    if (const char* file = Cat::GetFileFromNum(num)) setsOfFile[file].push_back(num);

  std::map<std::string, std::vector<int>> shared;
  for (const auto& entry : setsOfFile)
    if (entry.second.size() > 1) shared.insert(entry);
  const std::map<std::string, std::vector<int>> expected = {
      {"CPIA932", {12, 13, 33, 91}}, {"CPIA932S", {31, 90}},    {"CPEKR", {14, 80}},
      {"CPETW", {15, 81}},           {"CPIE930", {27, 34, 47}}, {"CPIE933", {28, 35, 48}},
  };
  EXPECT_EQ(shared, expected);

  // The files the sets name and the six that no set names are the whole file
  // catalogue, each in its own row.
  std::set<int> rows;
  for (const auto& entry : setsOfFile) rows.insert(ZETV4CSFileDefinition::IsAvailable(entry.first.c_str()));
  for (const char* file : {"CPIA938", "CPXI3", "CPXI4", "CPXI7", "CPXI8", "CPXI9"}) {
    EXPECT_EQ(setsOfFile.count(file), 0u) << file;
    rows.insert(ZETV4CSFileDefinition::IsAvailable(file));
  }
  EXPECT_EQ(rows.size(), 74u);
  EXPECT_EQ(rows.count(0), 0u);
  EXPECT_EQ(*rows.begin(), 1);
  EXPECT_EQ(*rows.rbegin(), 74);
}

}  // namespace
