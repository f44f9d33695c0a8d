// Loads by number found again from the set's memo: a load under another
// national code page, or after another set moved the shared slot to another
// partner, gets the table of its own partner and leaves the slot current
// with it, and a reset of the cache leaves no memo of freed tables.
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
  // The partner the cache holds current for file's forward table.
  static std::string CurrentPartner(const char* file = "CPIE930") {
    const char* partner = nullptr;
    LookupTransTables(file, nullptr, nullptr, nullptr, nullptr, &partner);
    return partner != nullptr ? partner : "";
  }
};

TEST_F(LoadMemo, EveryLoadGetsThePartnerOfTheCodePageOfTheMoment) {
  struct Step {
    const char* what;
    int setting;  // -1: Default_PV_Code_Page written directly to pageWritten
    int pageWritten;
    const TableLines* partner;
    const char* partnerFile;
  };
  const Step steps[] = {
      {"US", kSettingUS, 0, &kCPPEUS, "CPPEUS"},
      {"US again", kSettingUS, 0, &kCPPEUS, "CPPEUS"},
      {"UK", kSettingUK, 0, &kCPPEUK, "CPPEUK"},
      {"back to US", kSettingUS, 0, &kCPPEUS, "CPPEUS"},
      {"UK written into the member", -1, 8, &kCPPEUK, "CPPEUK"},
      {"US written into the member", -1, 2, &kCPPEUS, "CPPEUS"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.setting >= 0) {
      SetCodePageSetting(step.setting);
    } else {
      ZETV4StoreShared(ZETV4CSInterop::Default_PV_Code_Page, step.pageWritten);
    }
    EXPECT_EQ(Difference(Forward27(), Forward(65536, {&kCPIE930, step.partner})), "");
    EXPECT_EQ(CurrentPartner(), step.partnerFile);
    EXPECT_EQ(Difference(Inverse27(), Inverse({&kCPIE930, step.partner})), "");
  }
}

TEST_F(LoadMemo, AnotherSetMovingTheSharedSlotIsNoticed) {
  // 12 (the national ASCII set) and 33 (CPIA932S) share CPIA932: 12's memo
  // names its version until 33 makes its own current.
  unsigned short* first = nullptr;
  unsigned short* other = nullptr;
  unsigned short* again = nullptr;
  int size = 0, rank = -1;
  ASSERT_EQ(LoadTransTable(12, &first, &size, &rank), 1);
  ASSERT_EQ(LoadTransTable(33, &other, &size, &rank), 1);
  EXPECT_NE(other, first);
  EXPECT_EQ(CurrentPartner("CPIA932"), "CPIA932S");
  ASSERT_EQ(LoadTransTable(12, &again, &size, &rank), 1);
  EXPECT_EQ(again, first);
  EXPECT_EQ(Difference(again, Forward(65536, {&kCPIA932, &kCPPAUS})), "");
  EXPECT_EQ(CurrentPartner("CPIA932"), "CPPAUS");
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
