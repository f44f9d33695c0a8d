// Slots of the translation-table cache and building a forward table from an inverse.
#include <cstring>
#include <string>
#include <vector>

#include "TableFileFixture.h"

namespace {

using TransTableCacheTest = TableFileTest;

// The parentheses zero the array. The tests hand it to the cache and do not delete it themselves.
unsigned short* NewForward(int size) { return new unsigned short[size](); }
// Two bytes for each of the 65536 UCS values.
unsigned char* NewInverse() { return new unsigned char[2 * 65536](); }

TEST_F(TransTableCacheTest, SlotsAreTakenInOrderWithCopiedNames) {
  unsigned short* a = NewForward(256);
  unsigned char* b = NewInverse();
  char file[] = "CPPAUS";
  char partner[] = "CPPAUK";
  EXPECT_EQ(AddTransTable(a, 256, file, nullptr, -1), 0);
  EXPECT_EQ(AddTransTableInvers(b, 65536, "CPIA932", partner, -1), 1);
  std::strcpy(file, "XXXXXX");
  std::strcpy(partner, "XXXXXX");

  unsigned short* forward = nullptr;
  unsigned char* inverse = nullptr;
  int forwardSize = -1, inverseSize = -1;
  const char* sbcs = "unset";
  EXPECT_EQ(LookupTransTables("CPIA932", &forward, &forwardSize, &inverse, &inverseSize, &sbcs), 1);
  EXPECT_EQ(forward, nullptr);
  EXPECT_EQ(forwardSize, 0);
  EXPECT_EQ(inverse, b);
  EXPECT_EQ(inverseSize, 65536);
  EXPECT_EQ(sbcs, nullptr);  // the partner was recorded for the inverse table only
  EXPECT_STREQ(InversePartner(1), "CPPAUK");

  EXPECT_EQ(LookupTransTables("CPPAUS", &forward, &forwardSize, &inverse, &inverseSize, &sbcs), 0);
  EXPECT_EQ(forward, a);
  EXPECT_EQ(LookupTransTables("cppaus", &forward, &forwardSize, &inverse, &inverseSize, &sbcs), -1);
  EXPECT_EQ(forward, nullptr);
  EXPECT_EQ(inverse, nullptr);
  EXPECT_EQ(forwardSize + inverseSize, 0);
}

TEST_F(TransTableCacheTest, AddingToASlotKeepsItsKeyAndRecordsThatTablesPartner) {
  ASSERT_EQ(AddTransTableInvers(NewInverse(), 65536, "CPIA932", "CPIA932S", -1), 0);
  unsigned short* forward = NewForward(65536);
  EXPECT_EQ(AddTransTable(forward, 65536, "OTHER", "CPPAUS", 0), 0);
  const char* sbcs = nullptr;
  unsigned short* found = nullptr;
  EXPECT_EQ(LookupTransTables("CPIA932", &found, nullptr, nullptr, nullptr, &sbcs), 0);
  EXPECT_EQ(found, forward);
  EXPECT_STREQ(sbcs, "CPPAUS");
  EXPECT_STREQ(InversePartner(0), "CPIA932S");
  EXPECT_EQ(LookupTransTables("OTHER", nullptr, nullptr, nullptr, nullptr, nullptr), -1);

  EXPECT_EQ(SetTransTableSBCS(0, forward, "CPPAUK"), 1);
  unsigned char* inverse = nullptr;
  LookupTransTables("CPIA932", nullptr, nullptr, &inverse, nullptr, nullptr);
  EXPECT_EQ(SetTransTableInversSBCS(0, inverse, nullptr), 1);
  EXPECT_EQ(LookupTransTables("CPIA932", &found, nullptr, nullptr, nullptr, &sbcs), 0);
  EXPECT_STREQ(sbcs, "CPPAUK");
  EXPECT_EQ(InversePartner(0), nullptr);

  // A rank not in use changes nothing.
  EXPECT_EQ(SetTransTableSBCS(1, nullptr, "CPPADT"), 1);
  EXPECT_EQ(AddTransTable(nullptr, 256, "X", nullptr, 1), -1);
  EXPECT_EQ(ZETV4CSTransTableCacheState.count, 1);
}

TEST_F(TransTableCacheTest, SlotBeyondTheLastIsRefused) {
  const int slots = ZETV4CS_CACHE_SLOTS;
  for (int i = 0; i < slots; ++i) {
    ASSERT_EQ(AddTransTable(NewForward(256), 256, ("F" + std::to_string(i)).c_str(), nullptr, -1), i);
  }
  const std::string beyond = "F" + std::to_string(slots);
  EXPECT_EQ(AddTransTable(nullptr, 256, beyond.c_str(), nullptr, -1), -1);
  EXPECT_EQ(AddTransTableInvers(nullptr, 65536, beyond.c_str(), nullptr, -1), -1);
  EXPECT_EQ(ZETV4CSTransTableCacheState.count, slots);
  EXPECT_EQ(LookupTransTables(("F" + std::to_string(slots - 1)).c_str(), nullptr, nullptr, nullptr, nullptr, nullptr),
            slots - 1);
}

// Stores code lead byte first: value 0x2160 with code 0x8754 gives 0x87 at byte 0x42C0 and 0x54 at
// 0x42C1.
void SetInverse(std::vector<unsigned char>& inverse, unsigned int ucs, unsigned int code) {
  inverse[2 * ucs] = static_cast<unsigned char>(code >> 8);
  inverse[2 * ucs + 1] = static_cast<unsigned char>(code & 0xFF);
}

TEST_F(TransTableCacheTest, BuildFromInverse) {
  std::vector<unsigned char> inverse(2 * 65536, 0xFF);
  SetInverse(inverse, 0x2160, 0x8754);
  SetInverse(inverse, 0x3000, 0x8140);
  SetInverse(inverse, 0x3001, 0x8140);  // two values share a code: the higher one wins
  SetInverse(inverse, 0x41, 0x41);
  std::vector<unsigned short> forward(65536, 0x5F);
  EXPECT_EQ(BuildTransTableFromInvers(inverse.data(), 65536, forward.data(), 65536), 0);
  EXPECT_EQ(forward[0x8754], 0x2160);
  EXPECT_EQ(forward[0x8140], 0x3001);
  EXPECT_EQ(forward[0x41], 0x41);
  EXPECT_EQ(forward[0x42], 0x5F);
  // Values without a code hold 0xFFFF in the inverse table. They are skipped, not taken as code
  // 0xFFFF, so this entry keeps its fill.
  EXPECT_EQ(forward[0xFFFF], 0x5F);

  std::vector<unsigned short> small(256, 0x5F);
  // Value 0x41 has a code that fits into 256 entries; value 0x2160 has code 0x8754, which does
  // not, and the build fails there.
  EXPECT_EQ(BuildTransTableFromInvers(inverse.data(), 65536, small.data(), 256), -1);
  EXPECT_EQ(small[0x41], 0x41);  // entries below the failing one stay
}

}  // namespace
