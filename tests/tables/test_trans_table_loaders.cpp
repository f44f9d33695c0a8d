// Loading tables by set number and by file name: first reads, cache hits,
// refused arguments, failed reads and the full cache.
#include <string>
#include <vector>

#include "LoaderFixture.h"

namespace {

using TransTableLoaders = LoaderTest;

// A load by number and a load by file name lead to the same slot, so both return the same pointer
// once the file has been read.
TEST_F(TransTableLoaders, SingleByteSetIsReadOnceAndShared) {
  unsigned short* table = nullptr;
  int size = 0, rank = -2;
  ASSERT_EQ(LoadTransTable(5, &table, &size, &rank), 1);
  EXPECT_EQ(size, 256);
  EXPECT_EQ(rank, 0);
  // Difference gives an empty string when the tables match.
  EXPECT_EQ(Difference(table, Forward(256, {&kCPPAUS})), "");
  unsigned short* first = table;

  RemoveTable("CPPAUS");  // later loads must not read it again
  // Cleared so that the comparison below shows the pointer came from the second load.
  table = nullptr;
  ASSERT_EQ(LoadTransTable(5, &table, &size, &rank), 1);
  EXPECT_EQ(table, first);
  EXPECT_EQ(rank, 0);
  ASSERT_EQ(LoadTransTableFromFile("CPPAUS", &table, &size, &rank), 1);
  EXPECT_EQ(table, first);
  EXPECT_EQ(ZETV4CSTransTableCacheState.count, 1);
}

// A forward table has 256 entries for a single-byte file and 65536 for a double-byte one. An
// inverse table has 65536 in both cases, because it is indexed by UCS value and not by code.
TEST_F(TransTableLoaders, TableSizes) {
  unsigned short* forward = nullptr;
  unsigned char* inverse = nullptr;
  int size = 0, rank = -1;
  ASSERT_EQ(LoadTransTable(12, &forward, &size, &rank), 1);
  EXPECT_EQ(size, 65536);
  // Set 12 gets its own file merged with the single-byte partner CPPAUS.
  EXPECT_EQ(Difference(forward, Forward(65536, {&kCPIA932, &kCPPAUS})), "");

  ASSERT_EQ(LoadTransTableInvers(5, &inverse, &size, &rank), 1);
  EXPECT_EQ(size, 65536);
  EXPECT_EQ(Difference(inverse, Inverse({&kCPPAUS})), "");
  unsigned char* first = inverse;
  ASSERT_EQ(LoadTransTableInvers(5, &inverse, &size, &rank), 1);
  EXPECT_EQ(inverse, first);
}

// An unknown set or file is refused before any output is touched, unlike a failed read, which sets
// the table to null and the rank to -1.
TEST_F(TransTableLoaders, UnknownSetsAndFilesChangeNothing) {
  // Only its address matters: it stands for a pointer the caller already had, and is never read
  // through.
  unsigned short sentinel[1];
  for (int num : {0, -1, 4, 336, 1, 2, 120}) {
    unsigned short* table = sentinel;
    unsigned char* inverse = reinterpret_cast<unsigned char*>(sentinel);
    int size = 7, rank = 7;
    EXPECT_EQ(LoadTransTable(num, &table, &size, &rank), 0) << num;
    EXPECT_EQ(LoadTransTableInvers(num, &inverse, &size, &rank), 0) << num;
    EXPECT_EQ(table, sentinel);
    EXPECT_EQ(inverse, reinterpret_cast<unsigned char*>(sentinel));
    // Size and rank both start at 7, so a sum of 14 shows them unchanged.
    EXPECT_EQ(size + rank, 14) << num;
  }
  // File names must match exactly: lower case, a trailing blank and a shortened name are all
  // refused. The cast gives the list one element type, which a bare nullptr would prevent.
  for (const char* file : {static_cast<const char*>(nullptr), "", "cpia932", "CPIA932 ", "CPIA9"}) {
    unsigned short* table = sentinel;
    int size = 7, rank = 7;
    EXPECT_EQ(LoadTransTableFromFile(file, &table, &size, &rank), 0) << (file ? file : "null");
    EXPECT_EQ(table, sentinel);
    EXPECT_EQ(size + rank, 14);
  }
  EXPECT_EQ(ZETV4CSTransTableCacheState.count, 0);
}

// A slot is taken only once the whole table is ready. A failure is therefore not remembered, and
// the same load can succeed as soon as the file is right.
TEST_F(TransTableLoaders, FailedReadsLeaveNoSlotAndTheNextLoadTriesAgain) {
  unsigned short* table = nullptr;
  unsigned char* inverse = nullptr;
  // Starts at 0 so that the -1 of a failed load can be told from the initial value.
  int size = 0, rank = 0;
  RemoveTable("CPPAUS");
  EXPECT_EQ(LoadTransTable(5, &table, &size, &rank), 0);
  EXPECT_EQ(table, nullptr);
  EXPECT_EQ(rank, -1);
  EXPECT_EQ(LoadTransTableInvers(5, &inverse, &size, &rank), 0);
  EXPECT_EQ(inverse, nullptr);
  EXPECT_EQ(LoadTransTable(12, &table, &size, &rank), 0);  // own file read, partner missing
  EXPECT_EQ(LoadTransTableInvers(12, &inverse, &size, &rank), 0);
  // Set 12 leaves no slot either, although its own file could be read: a table without its partner
  // is not cached under a load by number.
  EXPECT_EQ(ZETV4CSTransTableCacheState.count, 0);

  // The file is back, with text after the end marker that the read must ignore.
  WriteTableFile(root_.string(), "CPPAUS", TableFileText(kCPPAUS) + "garbage after the end marker\n");
  EXPECT_EQ(LoadTransTable(12, &table, &size, &rank), 1);
  EXPECT_EQ(Difference(table, Forward(65536, {&kCPIA932, &kCPPAUS})), "");
  EXPECT_EQ(LoadTransTableInvers(5, &inverse, &size, &rank), 1);

  // A code beyond a single-byte table, a truncated file, a value beyond UCS-2.
  WriteTable("CPPAUK", {{0x23, 0xA3}, {0x100, 0x41}});
  // Code 0x100 is 256, one past the last entry of a single-byte table.
  EXPECT_EQ(LoadTransTable(6, &table, &size, &rank), 0);
  WriteTableFile(root_.string(), "CPPAUK", "*START CP*\n\n\n23 A3\n");
  EXPECT_EQ(LoadTransTable(6, &table, &size, &rank), 0);
  WriteTable("CPPAUK", {{0x23, 0x10000}});
  EXPECT_EQ(LoadTransTableInvers(6, &inverse, &size, &rank), 0);
  // None of the three failures for set 6 left its file in the cache.
  EXPECT_EQ(LookupTransTables("CPPAUK", nullptr, nullptr, nullptr, nullptr, nullptr), -1);
}

// A load by name merges no partner itself, but it returns whatever table is current in the slot.
// The same call can thus give a different table after a load by number has merged a partner.
TEST_F(TransTableLoaders, DoubleByteFileByName) {
  unsigned short* byName = nullptr;
  unsigned short* byNumber = nullptr;
  int size = 0, rank = -1;
  ASSERT_EQ(LoadTransTableFromFile("CPIA932", &byName, &size, &rank), 1);
  EXPECT_EQ(size, 65536);
  EXPECT_EQ(Difference(byName, Forward(65536, {&kCPIA932})), "");

  ASSERT_EQ(LoadTransTable(12, &byNumber, &size, &rank), 1);
  EXPECT_EQ(Difference(byNumber, Forward(65536, {&kCPIA932, &kCPPAUS})), "");
  // The merge published a new table: the one handed out by name is unchanged.
  EXPECT_NE(byNumber, byName);
  // Callers may still hold the older table, so a merge must build a new one and must not write
  // into the old.
  EXPECT_EQ(Difference(byName, Forward(65536, {&kCPIA932})), "");
  ASSERT_EQ(LoadTransTableFromFile("CPIA932", &byName, &size, &rank), 1);
  EXPECT_EQ(byName, byNumber);  // by name: the table the last merge published
  EXPECT_EQ(Difference(byName, Forward(65536, {&kCPIA932, &kCPPAUS})), "");
}

// An inverse table has room for one code per value. A forward table built from it would lose one
// of two codes sharing a value, so the file has to be read even though the slot already exists.
TEST_F(TransTableLoaders, ForwardTableOfAnInverseOnlySlotIsReadFromTheFile) {
  unsigned char* inverse = nullptr;
  unsigned short* forward = nullptr;
  int size = 0, inverseRank = -1, rank = -1;
  ASSERT_EQ(LoadTransTableInvers(33, &inverse, &size, &inverseRank), 1);
  ASSERT_EQ(LoadTransTableFromFile("CPIA932", &forward, &size, &rank), 1);
  // The forward table joins the inverse one in its slot instead of opening a second.
  EXPECT_EQ(rank, inverseRank);
  EXPECT_EQ(size, 65536);
  // Both codes of U+2160 are there, and no partner codes: none was merged by name.
  EXPECT_EQ(Difference(forward, Forward(65536, {&kCPIA932})), "");
  EXPECT_EQ(ZETV4CSTransTableCacheState.count, 1);
}

// Every catalogued file but CPPAUS, so that sets 5 and its file are the 65th.
const char* const kOtherFiles[] = {
    "CPPA932S", "CPPADT",  "CPPAFR",  "CPPAIT",   "CPPAJP",   "CPPASW",   "CPPAUK",   "CPPEDT",   "CPPEFR",
    "CPPEIT",   "CPPEJP",  "CPPESW",  "CPPEUK",   "CPPEUS",   "CPECN",    "CPEJP",    "CPEKR",    "CPETW",
    "CPIA850",  "CPIA932", "CPIA932S", "CPIA938", "CPIE881",  "CPIE882",  "CPIE883",  "CPIE884",  "CPIE886",
    "CPIE887",  "CPIE888", "CPIE930", "CPIE933",  "CPXI1",    "CPXI2",    "CPXI3",    "CPXI4",    "CPXI5",
    "CPXI646",  "CPXI7",   "CPXI8",   "CPXI9",    "FCPVDC",   "FCPVDT",   "FCPVES",   "FCPVFC",   "FCPVFT",
    "FCPVHB",   "FCPVIS",  "FCPVIT",  "FCPVJP",   "FCPVSD",   "FCPVUK",   "FCPVUS",   "FCS932",   "FCSET9",
    "FCSF01",   "FCSF02",  "FCSF03",  "FCUSER1",  "FCUSER2",  "FCUSER3",  "FCUSER4",  "FCUSER5",  "FCUSER6",
    "FCUSER7",  "FCUSER8",
};

// A full cache refuses new files but keeps serving the ones it has, with the same pointers and
// ranks.
TEST_F(TransTableLoaders, SixtyFifthFileIsRefusedAndTheFirstSixtyFourStayCached) {
  static_assert(sizeof kOtherFiles / sizeof kOtherFiles[0] == 65, "64 files to fill the cache and one more");
  std::vector<unsigned short*> tables;
  for (int i = 0; i < 64; ++i) {
    // One line is enough, as the test is about slots and not about the contents.
    WriteTable(kOtherFiles[i], {{0x41, 0x41}});
    unsigned short* table = nullptr;
    int size = 0, rank = -1;
    ASSERT_EQ(LoadTransTableFromFile(kOtherFiles[i], &table, &size, &rank), 1) << kOtherFiles[i];
    // Files take ranks in loading order, which the checks further down rely on.
    ASSERT_EQ(rank, i);
    tables.push_back(table);
  }
  WriteTable(kOtherFiles[64], {{0x41, 0x41}});
  unsigned short* table = nullptr;
  unsigned char* inverse = nullptr;
  int size = 0, rank = 0;
  EXPECT_EQ(LoadTransTableFromFile(kOtherFiles[64], &table, &size, &rank), 0);
  EXPECT_EQ(rank, -1);
  EXPECT_EQ(table, nullptr);
  // Set back before each refused load; otherwise the -1 of the previous one would satisfy the next
  // check.
  rank = 0;
  EXPECT_EQ(LoadTransTable(5, &table, &size, &rank), 0);
  EXPECT_EQ(rank, -1);
  rank = 0;
  EXPECT_EQ(LoadTransTableInvers(5, &inverse, &size, &rank), 0);
  EXPECT_EQ(rank, -1);
  EXPECT_EQ(inverse, nullptr);
  EXPECT_EQ(ZETV4CSTransTableCacheState.count, 64);

  for (int i = 0; i < 64; ++i) {
    // No table was dropped to make room for the refused files.
    ASSERT_EQ(LoadTransTableFromFile(kOtherFiles[i], &table, &size, &rank), 1);
    EXPECT_EQ(table, tables[i]);
    EXPECT_EQ(rank, i);
  }
  // A cached file still gets its other table in its own slot.
  ASSERT_EQ(LoadTransTableInvers(6, &inverse, &size, &rank), 1);  // CPPAUK
  // CPPAUK stands at index 6 of the list and so was given rank 6; filling the other half of a slot
  // needs no new one.
  EXPECT_EQ(rank, 6);
}

}  // namespace
