// cvtudbv1ofpart on user-database parts in the data block: the walk unit by
// unit, empty and host-order parts, and parts whose counts run past the end
// of the block.
#include <gtest/gtest.h>
#include <limits.h>
#include <string.h>

#include <vector>

#include "ZETLegacyModelStore.h"
#include "ZETLegacyRuntime.h"
#include "ZETV4DataAdminEntries.h"

namespace {

constexpr int64_t kBlockUnits = ZET_DATA_BLOCK_BYTES / 8;

struct Unit {
  unsigned char bytes[8];
  bool operator==(const Unit& other) const { return memcmp(bytes, other.bytes, 8) == 0; }
};

void PutBigEndian(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}
void PutLittleEndian(unsigned char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// A unit of two big-endian words, and what it becomes with none, the first,
// or both of its words reversed, or as one reversed 8-byte value.
Unit Big(uint32_t word0, uint32_t word1) {
  Unit unit;
  PutBigEndian(unit.bytes, word0);
  PutBigEndian(unit.bytes + 4, word1);
  return unit;
}
Unit BothReversed(uint32_t word0, uint32_t word1) {
  Unit unit;
  PutLittleEndian(unit.bytes, word0);
  PutLittleEndian(unit.bytes + 4, word1);
  return unit;
}
Unit FirstReversed(uint32_t word0, uint32_t word1) {
  Unit unit;
  PutLittleEndian(unit.bytes, word0);
  PutBigEndian(unit.bytes + 4, word1);
  return unit;
}
Unit RealReversed(uint32_t word0, uint32_t word1) {
  Unit unit = Big(word0, word1);
  for (int i = 0; i < 4; ++i) std::swap(unit.bytes[i], unit.bytes[7 - i]);
  return unit;
}

class UserDatabase : public ::testing::Test {
 protected:
  void SetUp() override { zethost::ResetModelStore(); }

  // Unit k lies at 8 x (decale[8] + k - 1).
  static unsigned char* At(int64_t unit) { return data + 8 * (decale[8] + unit - 1); }
  static void Place(int64_t first, const std::vector<Unit>& units) {
    for (size_t i = 0; i < units.size(); ++i) memcpy(At(first + i), units[i].bytes, 8);
  }
  static std::vector<Unit> Read(int64_t first, size_t count) {
    std::vector<Unit> units(count);
    for (size_t i = 0; i < count; ++i) memcpy(units[i].bytes, At(first + i), 8);
    return units;
  }
  static std::vector<unsigned char> Block() { return std::vector<unsigned char>(data, data + ZET_DATA_BLOCK_BYTES); }
};

TEST_F(UserDatabase, PartIsReversedUnitByUnit) {
  decale[8] = 40;
  // One item: 3 integers, 1 integer, 2 reals, 1 unit of data; then the next part.
  Place(1, {Big(1, 0xA1A2A3A4), Big(0x10203040, 0x50607080), Big(0xB1B2B3B4, 3), Big(0x01020304, 0x05060708),
            Big(0x090A0B0C, 0x0D0E0F10), Big(0xC1C2C3C4, 1), Big(0x11121314, 0x15161718), Big(0xD1D2D3D4, 2),
            Big(0x3FF00000, 0x00000001), Big(0xC05DA800, 0x00000002), Big(0xE1E2E3E4, 1),
            Big(0x21222324, 0x25262728), Big(0x31323334, 0x35363738)});
  int position = 1;
  EXPECT_EQ(cvtudbv1ofpart(&position), 0);
  EXPECT_EQ(position, 13);

  const std::vector<Unit> expected = {
      BothReversed(1, 0xA1A2A3A4),          // part header
      Big(0x10203040, 0x50607080),          // item identifier
      BothReversed(0xB1B2B3B4, 3),          // 3 integers
      BothReversed(0x01020304, 0x05060708),
      BothReversed(0x090A0B0C, 0x0D0E0F10), // the odd count's second word too
      BothReversed(0xC1C2C3C4, 1),          // 1 integer
      FirstReversed(0x11121314, 0x15161718),
      BothReversed(0xD1D2D3D4, 2),          // 2 reals
      RealReversed(0x3FF00000, 0x00000001),
      RealReversed(0xC05DA800, 0x00000002),
      BothReversed(0xE1E2E3E4, 1),          // 1 unit of data
      Big(0x21222324, 0x25262728),
      Big(0x31323334, 0x35363738),          // the next part
  };
  EXPECT_EQ(Read(1, expected.size()), expected);
}

TEST_F(UserDatabase, CountsOfZeroOrLessAreEmptySections) {
  // Two items: every section empty, then 2 integers and -4 for the rest.
  Place(5, {Big(2, 0), Big(7, 7), Big(0, 0), Big(0, 0), Big(0, 0), Big(0, 0), Big(8, 8), Big(0, 2),
            Big(0x01020304, 0x05060708), Big(0, 0xFFFFFFFC), Big(0, 0x80000000), Big(0, 0xFFFFFFFF),
            Big(0x41424344, 0x45464748)});
  int position = 5;
  EXPECT_EQ(cvtudbv1ofpart(&position), 0);
  EXPECT_EQ(position, 17);
  const std::vector<Unit> expected = {
      BothReversed(2, 0),          Big(7, 7),          BothReversed(0, 0),          BothReversed(0, 0),
      BothReversed(0, 0),          BothReversed(0, 0), Big(8, 8),                   BothReversed(0, 2),
      BothReversed(0x01020304, 0x05060708), BothReversed(0, 0xFFFFFFFC), BothReversed(0, 0x80000000),
      BothReversed(0, 0xFFFFFFFF), Big(0x41424344, 0x45464748)};
  EXPECT_EQ(Read(5, expected.size()), expected);
}

TEST_F(UserDatabase, HostOrderOrEmptyPartChangesOnlyWhatItMust) {
  // Word 0 reading 1 as stored: the part is left as it is.
  Place(3, {BothReversed(1, 9), Big(0, 3)});
  int position = 3;
  EXPECT_EQ(cvtudbv1ofpart(&position), 0);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(Read(3, 2), (std::vector<Unit>{BothReversed(1, 9), Big(0, 3)}));

  // No items after the reversal: only the header is reversed.
  for (uint32_t items : {0u, 0xFFFFFFFFu}) {
    Place(3, {Big(items, 9), Big(0, 3)});
    position = 3;
    EXPECT_EQ(cvtudbv1ofpart(&position), 0);
    EXPECT_EQ(position, 4);
    EXPECT_EQ(Read(3, 2), (std::vector<Unit>{BothReversed(items, 9), Big(0, 3)}));
  }
}

// The part ends the block: decale[8] leaves room for units 1 to 8 only.
TEST_F(UserDatabase, CountsRunningPastTheBlockStopAtItsEnd) {
  struct Case {
    const char* what;
    std::vector<Unit> part;
    std::vector<Unit> expected;
  };
  const uint32_t huge = INT_MAX;
  const Case cases[] = {
      {"integers",
       {Big(1, 0), Big(5, 5), Big(0, huge), Big(1, 2), Big(3, 4), Big(5, 6), Big(7, 8), Big(9, 10)},
       {BothReversed(1, 0), Big(5, 5), BothReversed(0, huge), BothReversed(1, 2), BothReversed(3, 4),
        BothReversed(5, 6), BothReversed(7, 8), BothReversed(9, 10)}},
      {"reals",
       {Big(1, 0), Big(5, 5), Big(0, 0), Big(0, 0), Big(0, huge), Big(1, 2), Big(3, 4), Big(5, 6)},
       {BothReversed(1, 0), Big(5, 5), BothReversed(0, 0), BothReversed(0, 0), BothReversed(0, huge),
        RealReversed(1, 2), RealReversed(3, 4), RealReversed(5, 6)}},
      {"data units, then another item",
       {Big(2, 0), Big(5, 5), Big(0, 0), Big(0, 0), Big(0, 0), Big(0, huge), Big(1, 2), Big(3, 4)},
       {BothReversed(2, 0), Big(5, 5), BothReversed(0, 0), BothReversed(0, 0), BothReversed(0, 0),
        BothReversed(0, huge), Big(1, 2), Big(3, 4)}},
      {"items",
       {Big(huge, 0), Big(5, 5), Big(0, 0), Big(0, 0), Big(0, 0), Big(0, 0), Big(6, 6), Big(0, 1)},
       {BothReversed(huge, 0), Big(5, 5), BothReversed(0, 0), BothReversed(0, 0), BothReversed(0, 0),
        BothReversed(0, 0), Big(6, 6), BothReversed(0, 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zethost::ResetModelStore();
    decale[8] = kBlockUnits - 8;
    Place(1, c.part);
    int position = 1;
    EXPECT_EQ(cvtudbv1ofpart(&position), 0);
    EXPECT_EQ(position, 9);  // the first unit past the block
    EXPECT_EQ(Read(1, 8), c.expected);
  }
}

TEST_F(UserDatabase, HeaderOutsideTheBlockIsLeftAlone) {
  memset(data, 0x33, 64);
  memset(data + ZET_DATA_BLOCK_BYTES - 64, 0x44, 64);
  const std::vector<unsigned char> before = Block();
  const struct {
    int64_t offset;
    int position;
  } cases[] = {
      {kBlockUnits, 1},   {0, 0},        {-1, 1},       {0, INT_MAX},  {INT64_MAX, 1},
      {INT64_MIN, 1},     {INT64_MAX, INT_MIN},         {-int64_t{INT_MAX} - 2, INT_MAX},
      {-int64_t{INT_MAX} + 1, INT_MAX},  // in the block, but no unit number follows it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "decale[8] " << c.offset << " position " << c.position);
    decale[8] = c.offset;
    int position = c.position;
    EXPECT_EQ(cvtudbv1ofpart(&position), 0);
    EXPECT_EQ(position, c.position);
  }
  EXPECT_EQ(Block(), before);
}

}  // namespace
