// The code-set attribute block against the character-set catalogue.
#include <gtest/gtest.h>
#include <string.h>

#include <set>
#include <string>

#include "ZETV4CSTableDefinition.h"
#include "catalogue/ZETV4CSAttributeBlock.h"

namespace {

const ZETV4CSAttributeBlock& Block() { return ZETV4CSCodeSetAttributes; }

// Sets the catalogue knows but whose entries in the block stay zero. The tests split all 512
// entries by this list: a catalogued set not named here has to be held in full, anything else has
// to be empty.
const std::set<int> kLeftOut = {34, 35, 41, 42, 43, 44, 46, 83};

// The result is exactly width characters: a shorter text gets trailing spaces, a longer one would
// be cut. "CPPA932S" fills its eight characters, which leaves no room for a terminator, so callers
// build the other side with an explicit length.
std::string Padded(const char* text, size_t width) {
  std::string field(text);
  field.resize(width, ' ');
  return field;
}

// Takes a set number from 1 to 512, as set 1 sits at index 0 and nothing here checks the bounds.
// All eleven arrays of the block are compared, so a single leftover value makes the entry count as
// held.
bool EntryIsEmpty(int set) {
  const int e = set - 1;
  const ZETV4CSAttributeBlock& b = Block();
  static const char zeros[24] = {};
  return b.type[e] == 0 && b.singleBytePartner[e] == 0 && b.doubleByteCode[e] == 0 && b.highestCode[e] == 0 &&
         b.baseCoding[e] == 0 && b.codePageDependent[e] == 0 && memcmp(b.name[e], zeros, 24) == 0 &&
         b.nameLength[e] == 0 && b.available[e] == 0 && memcmp(b.fileName[e], zeros, 8) == 0 &&
         b.fileNameLength[e] == 0;
}

TEST(CodeSetAttributes, HeldSetsRepeatTheCatalogue) {
  // Counted so that a loop which skips too many sets can't pass unnoticed.
  int held = 0;
  for (int set = 1; set <= ZETV4CS_ATTRIBUTE_SETS; ++set) {
    if (!ZETV4CSTableDefinition::IsAvailable(set) || kLeftOut.count(set)) continue;
    SCOPED_TRACE(set);
    ++held;
    const int e = set - 1;
    const ZETV4CSAttributeBlock& b = Block();
    EXPECT_EQ(b.available[e], ZETV4_TRUE);
    EXPECT_EQ(b.type[e], ZETV4CSTableDefinition::GetTypeFromNum(set));
    EXPECT_EQ(b.singleBytePartner[e], ZETV4CSTableDefinition::GetSBCSFromNum(set));
    EXPECT_EQ(b.baseCoding[e], ZETV4CSTableDefinition::GetBaseFromNum(set));
    const char* name = ZETV4CSTableDefinition::GetNameFromNum(set);
    EXPECT_EQ(std::string(b.name[e], 24), Padded(name, 24));
    EXPECT_EQ(b.nameLength[e], static_cast<int>(strlen(name)));
    if (const char* file = ZETV4CSTableDefinition::GetFileFromNum(set)) {
      EXPECT_EQ(std::string(b.fileName[e], 8), Padded(file, 8));
      EXPECT_EQ(b.fileNameLength[e], static_cast<int>(strlen(file)));
    } else {
      // Without a file the field holds zero bytes, not the spaces that pad a real name; sets 1, 2
      // and 120 take this branch.
      EXPECT_EQ(std::string(b.fileName[e], 8), std::string(8, '\0'));
      EXPECT_EQ(b.fileNameLength[e], 0);
    }
  }
  // 81 catalogued sets less the 8 left out.
  EXPECT_EQ(held, 73);
}

// Catalogued but left out, not catalogued, and beyond the catalogue up to 512.
TEST(CodeSetAttributes, SetsNotHeldAreAllZero) {
  for (int set = 1; set <= ZETV4CS_ATTRIBUTE_SETS; ++set) {
    if (ZETV4CSTableDefinition::IsAvailable(set) && !kLeftOut.count(set)) continue;
    SCOPED_TRACE(set);
    EXPECT_TRUE(EntryIsEmpty(set));
  }
  // Keeps the list honest: a number the catalogue doesn't know would be skipped above with or
  // without it.
  for (int set : kLeftOut) EXPECT_TRUE(ZETV4CSTableDefinition::IsAvailable(set)) << set;
}

TEST(CodeSetAttributes, ModelDataValidityTest) {
  struct Case {
    int set;
    bool valid;
  };
  // 34, 35, 46 and 83 are catalogued yet not valid here; 4 and 300 are empty catalogue rows; 512
  // is the last entry and empty, 513 the first number past the block.
  const Case cases[] = {{1, true},    {2, true},   {33, true},  {120, true},  {335, true},
                        {34, false},  {35, false}, {83, false}, {46, false},  {300, false},
                        {512, false}, {0, false},  {-1, false}, {513, false}, {4, false}};
  for (const Case& c : cases) EXPECT_EQ(ZETV4CSIsAvailableForModelData(c.set), c.valid) << c.set;
}

TEST(CodeSetAttributes, CodePageDependentSets) {
  const std::set<int> dependent = {1, 2, 3, 12, 13, 14, 15, 27, 28};
  for (int set = 1; set <= ZETV4CS_ATTRIBUTE_SETS; ++set)
    EXPECT_EQ(Block().codePageDependent[set - 1], dependent.count(set) ? ZETV4_TRUE : ZETV4_FALSE) << set;
}

TEST(CodeSetAttributes, CodeRanges) {
  struct Case {
    int set;
    int32_t doubleByteCode, highestCode;
  };
  // Sets that share a table file share their range, such as 12, 13, 33 and 91 with CPIA932. 332
  // ends at 0xFF although its type is 2.
  const Case cases[] = {
      {12, 0x8140, 0xFC4B}, {13, 0x8140, 0xFC4B}, {33, 0x8140, 0xFC4B}, {91, 0x8140, 0xFC4B}, {14, 0xA1A1, 0xFDF9},
      {80, 0xA1A1, 0xFDF9}, {15, 0xA1A1, 0xECFD}, {81, 0xA1A1, 0xECFD}, {82, 0xA1E9, 0xFEDF}, {27, 0x4040, 0x7FFE},
      {47, 0x4040, 0x7FFE}, {28, 0x4040, 0xDDFD}, {48, 0x4040, 0xDDFD}, {332, 0, 0xFF},       {333, 0, 0xFFFF},
      {334, 0, 0xFFFF},     {335, 0, 0xFFFF},     {120, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    EXPECT_EQ(Block().doubleByteCode[c.set - 1], c.doubleByteCode);
    EXPECT_EQ(Block().highestCode[c.set - 1], c.highestCode);
  }
  for (int set = 1; set <= ZETV4CS_ATTRIBUTE_SETS; ++set) {
    // Passes over empty entries (type 0), double-byte sets (2) and set 120 (8).
    if (Block().type[set - 1] != 1) continue;
    SCOPED_TRACE(set);
    EXPECT_EQ(Block().doubleByteCode[set - 1], 0);
    EXPECT_EQ(Block().highestCode[set - 1], 0xFF);
  }
}

TEST(CodeSetAttributes, EndsWithATrueWord) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&Block());
  int32_t last;
  memcpy(&last, bytes + sizeof(ZETV4CSAttributeBlock) - 4, 4);
  EXPECT_EQ(last, ZETV4_TRUE);
  // 512 * 68 + 4 = 34820 bytes, so padding or an added field would fail here.
  EXPECT_EQ(sizeof(ZETV4CSAttributeBlock), 512u * (9 * 4 + 24 + 8) + 4);
}

}  // namespace
