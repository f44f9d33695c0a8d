// Loads by number found again from the set's memo: a load under another
// national code page, or after another set loaded the shared file with
// another partner, gets the table of its own partner, and a reset of the
// cache leaves no memo of freed tables.
#include <string>

#include "LoaderFixture.h"
#include "ZETV4CSInterop.h"
#include "session/ZETV4CSSessionState.h"

namespace {

class LoadMemo : public LoaderTest {
 protected:
  // The tables of set 27 (CPIE930 with the national EBCDIC set).
  static unsigned short* Forward27() {
    unsigned short* table = nullptr;
    int size = 0, rank = -1;
    EXPECT_EQ(LoadTransTable(27, &table, &size, &rank), 1);
    return table;
  }
  static unsigned char* Inverse27() {
    unsigned char* table = nullptr;
    int size = 0, rank = -1;
    EXPECT_EQ(LoadTransTableInvers(27, &table, &size, &rank), 1);
    return table;
  }
};

TEST_F(LoadMemo, EveryLoadGetsThePartnerOfTheCodePageOfTheMoment) {
  struct Step {
    const char* what;
    int setting;  // -1: Default_PV_Code_Page written directly to pageWritten
    int pageWritten;
    const TableLines* partner;
  };
  const Step steps[] = {
      {"US", kSettingUS, 0, &kCPPEUS},
      {"US again", kSettingUS, 0, &kCPPEUS},
      {"UK", kSettingUK, 0, &kCPPEUK},
      {"back to US", kSettingUS, 0, &kCPPEUS},
      {"UK written into the member", -1, 8, &kCPPEUK},
      {"US written into the member", -1, 2, &kCPPEUS},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.setting >= 0) {
      SetCodePageSetting(step.setting);
    } else {
      ZETV4StoreShared(ZETV4CSInterop::Default_PV_Code_Page, step.pageWritten);
    }
    EXPECT_EQ(Difference(Forward27(), Forward(65536, {&kCPIE930, step.partner})), "");
    EXPECT_EQ(Difference(Inverse27(), Inverse({&kCPIE930, step.partner})), "");
  }
}

TEST_F(LoadMemo, AnotherSetOfTheSharedFileLeavesTheMemoRight) {
  // 12 (the national ASCII set) and 33 (CPIA932S) share CPIA932: each gets
  // its own version, in any order.
  unsigned short* first = nullptr;
  unsigned short* other = nullptr;
  unsigned short* again = nullptr;
  int size = 0, rank = -1;
  ASSERT_EQ(LoadTransTable(12, &first, &size, &rank), 1);
  ASSERT_EQ(LoadTransTable(33, &other, &size, &rank), 1);
  EXPECT_NE(other, first);
  EXPECT_EQ(Difference(other, Forward(65536, {&kCPIA932, &kCPIA932S})), "");
  ASSERT_EQ(LoadTransTable(12, &again, &size, &rank), 1);
  EXPECT_EQ(again, first);
  EXPECT_EQ(Difference(again, Forward(65536, {&kCPIA932, &kCPPAUS})), "");
  ASSERT_EQ(LoadTransTable(33, &again, &size, &rank), 1);
  EXPECT_EQ(again, other);
}

TEST_F(LoadMemo, ResetCacheForgetsTheMemos) {
  EXPECT_EQ(Difference(Forward27(), Forward(65536, {&kCPIE930, &kCPPEUS})), "");
  ResetTransTableCache();
  const TableLines changed = {{0x41, 0xFF62}, {0x4040, 0x3000}};
  WriteTable("CPIE930", changed);
  EXPECT_EQ(Difference(Forward27(), Forward(65536, {&changed, &kCPPEUS})), "");
  EXPECT_EQ(Difference(Inverse27(), Inverse({&changed, &kCPPEUS})), "");
}

}  // namespace
