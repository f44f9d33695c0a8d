// Single-byte partners merged into double-byte tables: shared files, changes
// of the national code page, failed merges and the sets without a partner.
#include <map>
#include <string>
#include <vector>

#include "LoaderFixture.h"

namespace {

// Picks the loader a step calls: kForward goes through LoadTransTable, which gives 16-bit values
// indexed by code, and kInverse through LoadTransTableInvers, which gives two bytes per Unicode
// value.
enum Direction { kForward, kInverse };

// One load of a sequence. partner points at the lines expected on top of CPIA932 and is not owned,
// so it has to outlive the sequence.
struct Step {
  Direction direction;
  int num;
  int setting;  // "Code_page" made current before the load, -1 to keep it
  const TableLines* partner;
};

struct Sequence {
  const char* what;
  std::vector<Step> steps;
};

class PartnerMerge : public LoaderTest {
 protected:
  // ownForward is the forward table of CPIA932 without a partner. The caller builds it once, and
  // each forward step copies it before laying its partner over the copy.
  void RunSequence(const Sequence& sequence, const std::vector<unsigned short>& ownForward);
};

// Loads as the step says and checks that the table carries exactly the own
// file and the expected partner, in the one slot of CPIA932. A table once
// handed out never changes: every table of the sequence still holds at the
// end what it held when it was handed out.
void PartnerMerge::RunSequence(const Sequence& sequence, const std::vector<unsigned short>& ownForward) {
  // Expected contents are kept under the address handed out, so the closing loops can compare the
  // same memory again after later steps have merged other partners. A step that is given the same
  // table again shares its entry.
  std::map<const unsigned short*, std::vector<unsigned short>> forwards;
  std::map<const unsigned char*, std::vector<unsigned char>> inverses;
  for (size_t i = 0; i < sequence.steps.size(); ++i) {
    const Step& step = sequence.steps[i];
    SCOPED_TRACE(std::string(sequence.what) + ", step " + std::to_string(i + 1));
    // The setting has to be in place before the load, because the partner of set 12 depends on it.
    // A -1 leaves the page of the step before in force.
    if (step.setting >= 0) SetCodePageSetting(step.setting);
    // rank starts at -1, so the check for 0 below also proves that the load wrote it.
    int size = 0, rank = -1;
    if (step.direction == kForward) {
      unsigned short* table = nullptr;
      // A failed ASSERT returns from RunSequence only, which skips the rest of this sequence; the
      // caller still goes on to the next one.
      ASSERT_EQ(LoadTransTable(step.num, &table, &size, &rank), 1);
      std::vector<unsigned short> expected = ownForward;
      // Partner lines are written after the own ones, so the partner wins wherever both define a
      // code.
      for (const TableLine& l : *step.partner) expected[l.first] = static_cast<unsigned short>(l.second);
      EXPECT_EQ(Difference(table, expected), "");
      forwards[table] = expected;
    } else {
      unsigned char* table = nullptr;
      ASSERT_EQ(LoadTransTableInvers(step.num, &table, &size, &rank), 1);
      // Own file first, partner second: the helper is given the files in the order in which they
      // are merged.
      std::vector<unsigned char> expected = Inverse({&kCPIA932, step.partner});
      EXPECT_EQ(Difference(table, expected), "");
      inverses[table] = expected;
    }
    EXPECT_EQ(rank, 0);
  }
  for (const auto& handedOut : forwards) EXPECT_EQ(Difference(handedOut.first, handedOut.second), "") << "at the end";
  for (const auto& handedOut : inverses) EXPECT_EQ(Difference(handedOut.first, handedOut.second), "") << "at the end";
  // Sets 12 and 33 both read CPIA932, so however many partners were swapped, the cache must still
  // count one file.
  EXPECT_EQ(ZETV4CSTransTableCacheState.count, 1);
}

// Set 12 takes CPPAUS or CPPAUK by the setting, while set 33 takes CPIA932S. In "forward 12, 33,
// 12", step 2 needs CPIA932S in place of CPPAUS and step 3 needs CPPAUS back, so a cache that
// looked only at the file name would hand out the wrong partner.
TEST_F(PartnerMerge, SetsSharingAFileGetTheirOwnPartner) {
  const int us = kSettingUS, uk = kSettingUK, keep = -1;
  const std::vector<Sequence> sequences = {
      {"forward 12, 33, 12", {{kForward, 12, us, &kCPPAUS}, {kForward, 33, keep, &kCPIA932S},
                              {kForward, 12, keep, &kCPPAUS}}},
      {"inverse 12, 33, 12", {{kInverse, 12, us, &kCPPAUS}, {kInverse, 33, keep, &kCPIA932S},
                              {kInverse, 12, keep, &kCPPAUS}}},
      {"forward 33 first", {{kForward, 33, us, &kCPIA932S}, {kForward, 12, keep, &kCPPAUS},
                            {kForward, 33, keep, &kCPIA932S}}},
      {"forward 12, inverse 33, inverse 12, forward 33",
       {{kForward, 12, us, &kCPPAUS}, {kInverse, 33, keep, &kCPIA932S}, {kInverse, 12, keep, &kCPPAUS},
        {kForward, 33, keep, &kCPIA932S}}},
      {"inverse 33, forward 12, forward 33, inverse 12",
       {{kInverse, 33, us, &kCPIA932S}, {kForward, 12, keep, &kCPPAUS}, {kForward, 33, keep, &kCPIA932S},
        {kInverse, 12, keep, &kCPPAUS}, {kInverse, 33, keep, &kCPIA932S}}},
      {"code page changes", {{kForward, 12, us, &kCPPAUS}, {kInverse, 12, keep, &kCPPAUS},
                             {kForward, 12, uk, &kCPPAUK}, {kInverse, 12, keep, &kCPPAUK},
                             {kForward, 12, us, &kCPPAUS}, {kInverse, 12, keep, &kCPPAUS}}},
      {"inverse first, then forward of the same set", {{kInverse, 12, us, &kCPPAUS}, {kForward, 12, keep, &kCPPAUS}}},
  };
  const std::vector<unsigned short> ownForward = Forward(65536, {&kCPIA932});
  for (const Sequence& sequence : sequences) {
    // Each sequence starts from an empty cache; otherwise its first load could find the table and
    // partner the previous sequence left.
    ResetTransTableCache();
    RunSequence(sequence, ownForward);
  }
}

// The proof is by deletion: once both directions of set 12 are loaded, CPIA932 is removed, so a
// later load that went back to that file would fail.
TEST_F(PartnerMerge, PartnerChangeDoesNotReadTheDoubleByteFileAgain) {
  unsigned short* forward = nullptr;
  unsigned char* inverse = nullptr;
  int size = 0, rank = -1;
  ASSERT_EQ(LoadTransTable(12, &forward, &size, &rank), 1);
  ASSERT_EQ(LoadTransTableInvers(12, &inverse, &size, &rank), 1);
  RemoveTable("CPIA932");
  // Set 33 forces a change to CPIA932S, and the loads of set 12 after it force the change back, so
  // both directions must rebuild twice from what is in memory.
  ASSERT_EQ(LoadTransTable(33, &forward, &size, &rank), 1);
  ASSERT_EQ(LoadTransTableInvers(33, &inverse, &size, &rank), 1);
  ASSERT_EQ(LoadTransTable(12, &forward, &size, &rank), 1);
  ASSERT_EQ(LoadTransTableInvers(12, &inverse, &size, &rank), 1);
  EXPECT_EQ(Difference(forward, Forward(65536, {&kCPIA932, &kCPPAUS})), "");
  EXPECT_EQ(Difference(inverse, Inverse({&kCPIA932, &kCPPAUS})), "");
}

TEST_F(PartnerMerge, EachTableRecordsItsPartnerSoALaterLoadReadsNothing) {
  for (bool forwardFirst : {true, false}) {
    SCOPED_TRACE(forwardFirst ? "forward 12 first" : "inverse 33 first");
    ResetTransTableCache();
    WriteTable("CPPAUS", kCPPAUS);
    WriteTable("CPIA932S", kCPIA932S);
    unsigned short* forward = nullptr;
    unsigned char* inverse = nullptr;
    int size = 0, rank = -1;
    if (forwardFirst) {
      ASSERT_EQ(LoadTransTable(12, &forward, &size, &rank), 1);
      ASSERT_EQ(LoadTransTableInvers(33, &inverse, &size, &rank), 1);
    } else {
      ASSERT_EQ(LoadTransTableInvers(33, &inverse, &size, &rank), 1);
      ASSERT_EQ(LoadTransTable(12, &forward, &size, &rank), 1);
    }
    const char* forwardPartner = nullptr;
    ASSERT_EQ(LookupTransTables("CPIA932", nullptr, nullptr, nullptr, nullptr, &forwardPartner), 0);
    EXPECT_STREQ(forwardPartner, "CPPAUS");
    EXPECT_STREQ(InversePartner(0), "CPIA932S");

    RemoveTable("CPPAUS");
    RemoveTable("CPIA932S");
    EXPECT_EQ(LoadTransTable(12, &forward, &size, &rank), 1);
    EXPECT_EQ(LoadTransTableInvers(33, &inverse, &size, &rank), 1);
    EXPECT_EQ(Difference(forward, Forward(65536, {&kCPIA932, &kCPPAUS})), "");
    EXPECT_EQ(Difference(inverse, Inverse({&kCPIA932, &kCPIA932S})), "");
  }
}

TEST_F(PartnerMerge, FailedPartnerChangeLeavesTheTableWithItsRecordedPartner) {
  unsigned short* forward = nullptr;
  unsigned char* inverse = nullptr;
  int size = 0, rank = -1;
  ASSERT_EQ(LoadTransTable(12, &forward, &size, &rank), 1);
  ASSERT_EQ(LoadTransTableInvers(12, &inverse, &size, &rank), 1);
  // Failed loads set forward and inverse to null, so the addresses of the US tables are kept apart
  // for the later comparisons.
  unsigned short* cachedForward = forward;
  unsigned char* cachedInverse = inverse;
  const std::vector<unsigned short> usForward = Forward(65536, {&kCPIA932, &kCPPAUS});
  const std::vector<unsigned char> usInverse = Inverse({&kCPIA932, &kCPPAUS});

  // From here on set 12 needs CPPAUK, so each load in the loop has to attempt a merge on top of
  // cached US tables.
  SetCodePageSetting(kSettingUK);
  // Each bad file is refused by both halves alike, so neither half takes a
  // partner that the other one refuses.
  const std::vector<std::string> badPartners = {
      "",                                                                   // the file is missing
      "*START CP*\n\n\n23 A3\n",                                          // truncated
      "*START CP*\n\n\n23 A3\n5C 5C\n100000041 41\n*END CP*\n",           // a code wider than 32 bits
      TableFileText({{0x23, 0xA3}, {0x5C, 0x5C}, {0x100, 0x41}}),           // a code beyond 255
      TableFileText({{0x23, 0xA3}, {0x5C, 0x10000}}),                       // a value beyond UCS-2
      "*START CP*\n\n\n23 A3\n5C\n*END CP*\n",                            // a code without a value
  };
  for (const std::string& bad : badPartners) {
    SCOPED_TRACE(bad);
    if (bad.empty()) {
      RemoveTable("CPPAUK");
    } else {
      WriteTableFile(root_.string(), "CPPAUK", bad);
    }
    rank = -1;
    // A failed merge returns 0 and a null table but still reports rank 0, since CPIA932 itself
    // stays cached.
    EXPECT_EQ(LoadTransTable(12, &forward, &size, &rank), 0);
    EXPECT_EQ(forward, nullptr);
    EXPECT_EQ(rank, 0);
    rank = -1;
    EXPECT_EQ(LoadTransTableInvers(12, &inverse, &size, &rank), 0);
    EXPECT_EQ(inverse, nullptr);
    EXPECT_EQ(rank, 0);
    // Compared after each bad file, so a half-done merge is pinned to the text that caused it.
    EXPECT_EQ(Difference(cachedForward, usForward), "");
    EXPECT_EQ(Difference(cachedInverse, usInverse), "");
  }
  // The next call tries again and publishes new tables; those handed out before stay as they were.
  WriteTable("CPPAUK", kCPPAUK);
  ASSERT_EQ(LoadTransTable(12, &forward, &size, &rank), 1);
  ASSERT_EQ(LoadTransTableInvers(12, &inverse, &size, &rank), 1);
  // A different address shows that the UK partner was not merged into the table callers may still
  // hold.
  EXPECT_NE(forward, cachedForward);
  EXPECT_EQ(Difference(forward, Forward(65536, {&kCPIA932, &kCPPAUK})), "");
  EXPECT_EQ(Difference(inverse, Inverse({&kCPIA932, &kCPPAUK})), "");
  EXPECT_EQ(Difference(cachedForward, usForward), "");
  EXPECT_EQ(Difference(cachedInverse, usInverse), "");
}

// An own file with encode-only fallbacks (a line of a value before the
// round-trip line of the same code): the inverse keeps a fallback whose code
// is still the own file's, and passes over one whose code the partner took.
TEST_F(PartnerMerge, FallbacksSurviveOnlyWhereTheOwnCodeStays) {
  // The later line of a code wins going forward: 0x8160 ends as U+301C, and U+FF5E remains only as
  // a fallback. U+203E has two codes, 0x8150 and then 0x7E, and which one the inverse gives
  // depends on whether the partner takes 0x7E.
  const TableLines own = {{0x5C, 0xFFE5}, {0x5C, 0x5C},     {0x7E, 0x7E},     {0x8160, 0xFF5E},
                          {0x8160, 0x301C}, {0x818F, 0xFFE5}, {0x8150, 0x203E}, {0x7E, 0x203E}};
  WriteTable("CPIA932", own);
  for (int setting : {kSettingUS, kSettingUK}) {
    SetCodePageSetting(setting);
    unsigned char* inverse = nullptr;
    unsigned short* forward = nullptr;
    int size = 0, rank = -1;
    ASSERT_EQ(LoadTransTable(12, &forward, &size, &rank), 1);
    ASSERT_EQ(LoadTransTableInvers(12, &inverse, &size, &rank), 1);
    const TableLines& partner = setting == kSettingUS ? kCPPAUS : kCPPAUK;
    EXPECT_EQ(Difference(inverse, Inverse({&own, &partner})), "");
    // The inverse stores the high byte first: 0x81 * 256 + 0x60 = 0x8160.
    EXPECT_EQ(inverse[2 * 0xFF5E] * 256 + inverse[2 * 0xFF5E + 1], 0x8160);  // a kept fallback
    EXPECT_EQ(forward[0x8160], 0x301C);
  }
  // CPPAUS takes 0x7E: U+203E goes back to its double-byte code, not to 0x7E.
  unsigned char* inverse = nullptr;
  int size = 0, rank = -1;
  // The loop ended on the UK setting, so US has to be chosen again before this check.
  SetCodePageSetting(kSettingUS);
  ASSERT_EQ(LoadTransTableInvers(12, &inverse, &size, &rank), 1);
  EXPECT_EQ(inverse[2 * 0x203E] * 256 + inverse[2 * 0x203E + 1], 0x8150);
}

// A set number, its double-byte file, and the partner expected under each of the two settings.
struct CodePageCase {
  int num;
  const char* file;
  const TableLines* usPartner;
  const TableLines* ukPartner;
};

TEST_F(PartnerMerge, CodePageChangeReachesEveryCodePageDependentSet) {
  const TableLines own = {{0x41, 0xFF21}, {0x8140, 0x3000}};
  const std::vector<CodePageCase> cases = {
      {12, "CPIA932", &kCPPAUS, &kCPPAUK}, {14, "CPEKR", &kCPPAUS, &kCPPAUK}, {15, "CPETW", &kCPPAUS, &kCPPAUK},
      {27, "CPIE930", &kCPPEUS, &kCPPEUK}, {28, "CPIE933", &kCPPEUS, &kCPPEUK},
  };
  for (const CodePageCase& c : cases) {
    SCOPED_TRACE(c.file);
    // The same two own lines are stored under each file name, so the expected tables of the sets
    // differ by their partner alone.
    WriteTable(c.file, own);
    // No cache reset between the settings: the UK pass finds the set already loaded with its US
    // partner and must replace it in both directions.
    for (int setting : {kSettingUS, kSettingUK}) {
      SetCodePageSetting(setting);
      const TableLines* partner = setting == kSettingUS ? c.usPartner : c.ukPartner;
      unsigned short* forward = nullptr;
      unsigned char* inverse = nullptr;
      int size = 0, rank = -1;
      ASSERT_EQ(LoadTransTable(c.num, &forward, &size, &rank), 1);
      EXPECT_EQ(Difference(forward, Forward(65536, {&own, partner})), "");
      ASSERT_EQ(LoadTransTableInvers(c.num, &inverse, &size, &rank), 1);
      EXPECT_EQ(Difference(inverse, Inverse({&own, partner})), "");
    }
  }
}

// What the loads before the load of set 34 (CPIE930, no partner of its own) were.
struct NoPartnerCase {
  const char* what;
  Direction before;  // ignored when beforeNum is 0
  int beforeNum;     // 0: nothing loaded; -1: CPIE930 by name
};

// Set 34's tables are its own file's, whatever another set merged into other
// versions of the shared file before: its result never depends on the past.
TEST_F(PartnerMerge, SetWithoutPartnerGetsItsOwnFileWhateverIsCached) {
  const std::vector<NoPartnerCase> cases = {
      {"nothing cached", kForward, 0},
      {"after forward 27", kForward, 27},
      {"after inverse 27", kInverse, 27},
      {"after a load by name", kForward, -1},
  };
  for (const NoPartnerCase& c : cases) {
    for (const Direction direction : {kForward, kInverse}) {
      SCOPED_TRACE(std::string(c.what) + (direction == kForward ? ", forward" : ", inverse"));
      ResetTransTableCache();
      unsigned short* before = nullptr;
      unsigned char* beforeInverse = nullptr;
      int size = 0, rank = -1;
      if (c.beforeNum == -1) {
        ASSERT_EQ(LoadTransTableFromFile("CPIE930", &before, &size, &rank), 1);
      } else if (c.beforeNum == 27 && c.before == kForward) {
        ASSERT_EQ(LoadTransTable(27, &before, &size, &rank), 1);
      } else if (c.beforeNum == 27) {
        ASSERT_EQ(LoadTransTableInvers(27, &beforeInverse, &size, &rank), 1);
      }
      if (direction == kForward) {
        unsigned short* forward = nullptr;
        ASSERT_EQ(LoadTransTable(34, &forward, &size, &rank), 1);
        EXPECT_EQ(Difference(forward, Forward(65536, {&kCPIE930})), "");
        unsigned short* byName = nullptr;
        ASSERT_EQ(LoadTransTableFromFile("CPIE930", &byName, &size, &rank), 1);
        EXPECT_EQ(byName, forward);  // one version of the file alone
      } else {
        unsigned char* inverse = nullptr;
        ASSERT_EQ(LoadTransTableInvers(34, &inverse, &size, &rank), 1);
        EXPECT_EQ(Difference(inverse, Inverse({&kCPIE930})), "");
      }
      EXPECT_EQ(ZETV4CSTransTableCacheState.count, 1);
      EXPECT_EQ(rank, 0);
    }
  }
}

}  // namespace
