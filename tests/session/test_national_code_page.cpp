// The national PV code page from the interoperability setting.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>

#include "ZETHostControl.h"
#include "ZETV4CSInterop.h"
#include "ZETV4DataAdminEntries.h"
#include "session/ZETV4CSSessionState.h"
#include "support/Environment.h"
#include "support/TemporaryDirectory.h"

namespace {

using Interop = ZETV4CSInterop;

// Calling this again within a test replaces the earlier value, but the class only notices at its
// next read of the setting.
void SetCodePageSetting(const std::string& value) {
  zethost::SetMemoryRepository("Interoperability", {{"Code_page", value}});
}

// The stored code page and the repositories outlive a single test, so both are cleared before and
// after each one. Otherwise results would depend on the order of the tests.
class NationalCodePage : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    ResetInteropState();
    zethost::ClearMemoryRepositories();
    zetv4test::UnsetVariable("ZETSettingsPath");
  }
};

// A setting from 0 to 8 gives the code page one higher, and anything else gives 9. For example,
// "3" gives code page 4, whose sets are 9 and 24.
TEST_F(NationalCodePage, SettingSelectsTheNationalSets) {
  struct Case {
    const char* setting;  // nullptr: no repository
    int codePage, ascii, ebcdic;
  };
  // For 2147483647, adding one would overflow an int, so the expected result is the fallback 9, as
  // for "9" and "abc".
  const Case cases[] = {
      {nullptr, 9, 5, 20}, {"0", 1, 11, 26}, {"1", 2, 5, 20},          {"2", 3, 8, 23},   {"3", 4, 9, 24},
      {"4", 5, 10, 25},    {"5", 6, 5, 20},  {"6", 7, 7, 22},          {"7", 8, 6, 21},   {"8", 9, 5, 20},
      {"-1", 9, 5, 20},    {"9", 9, 5, 20},  {"2147483647", 9, 5, 20}, {"abc", 9, 5, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting == nullptr ? "(no repository)" : c.setting);
    // GetPVV4CS reads the setting by itself on first use...
    Reset();
    if (c.setting != nullptr) SetCodePageSetting(c.setting);
    EXPECT_EQ(Interop::GetPVV4CS(1), c.ascii);
    EXPECT_EQ(Interop::Default_PV_Code_Page, c.codePage);
    EXPECT_EQ(Interop::GetPVV4CS(2), c.ebcdic);
    // ... and GetDefaultPVCP and getpvdefaultcp read it at every call.
    Reset();
    if (c.setting != nullptr) SetCodePageSetting(c.setting);
    EXPECT_EQ(Interop::GetDefaultPVCP(), c.codePage);
    // No row expects -7, so a match below proves that the call wrote its argument.
    int codePage = -7;
    EXPECT_EQ(getpvdefaultcp(&codePage), c.codePage);
    EXPECT_EQ(codePage, c.codePage);
    EXPECT_EQ(Interop::Default_PV_Code_Page, c.codePage);
  }
}

TEST_F(NationalCodePage, RepositoryWithoutTheSettingGivesCodePageNine) {
  zethost::SetMemoryRepository("Interoperability", {{"Other", "0"}});
  EXPECT_EQ(Interop::GetDefaultPVCP(), 9);
}

TEST_F(NationalCodePage, OtherSetsComeBackUnchangedButStillReadTheSetting) {
  SetCodePageSetting("0");
  // Only sets 1 and 2 are mapped. 5 and 20 are results of that mapping, yet they pass through
  // unchanged when given as input.
  for (int set : {3, 0, 999, -1, 5, 20, 12, 27, INT_MIN}) EXPECT_EQ(Interop::GetPVV4CS(set), set);
  EXPECT_EQ(Interop::Default_PV_Code_Page, 1);
}

TEST_F(NationalCodePage, MappingKeepsTheStoredCodePageUntilItIsReadAgain) {
  SetCodePageSetting("0");
  EXPECT_EQ(Interop::GetPVV4CS(1), 11);
  SetCodePageSetting("7");
  // Code page 1 is still stored, so the new setting "7" has no effect on the mapping yet.
  EXPECT_EQ(Interop::GetPVV4CS(1), 11);
  EXPECT_EQ(Interop::GetPVV4CS(2), 26);
  // This call reads "7" and stores 8, which moves sets 1 and 2 to 6 and 21.
  EXPECT_EQ(Interop::GetDefaultPVCP(), 8);
  EXPECT_EQ(Interop::GetPVV4CS(1), 6);
  EXPECT_EQ(Interop::GetPVV4CS(2), 21);

  SetCodePageSetting("3");
  int codePage = 0;
  // The entry point also refreshes the stored value: "3" becomes 4, so set 2 now maps to 24.
  getpvdefaultcp(&codePage);
  EXPECT_EQ(Interop::GetPVV4CS(2), 24);
}

// A caller may write the member. A national code page is used as it stands; a
// value that names none reads the setting again instead of indexing the table.
TEST_F(NationalCodePage, CallerWrittenCodePage) {
  SetCodePageSetting("0");
  // The setting alone would give code page 1 and set 11, so the 8 below shows that the written
  // value wins.
  Interop::Default_PV_Code_Page = 3;
  EXPECT_EQ(Interop::GetPVV4CS(1), 8);
  EXPECT_EQ(Interop::Default_PV_Code_Page, 3);

  for (int written : {10, -1, 1000, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(written);
    Interop::Default_PV_Code_Page = written;
    EXPECT_EQ(Interop::GetPVV4CS(2), 26);
    EXPECT_EQ(Interop::Default_PV_Code_Page, 1);
    // The bad value is written again because the previous call replaced it with 1. Set 7 needs no
    // mapping, yet the call still repairs the member.
    Interop::Default_PV_Code_Page = written;
    EXPECT_EQ(Interop::GetPVV4CS(7), 7);
    EXPECT_EQ(Interop::Default_PV_Code_Page, 1);
  }
}

// A settings file in a directory of its own, read again at every read.
class SettingsFile : public NationalCodePage {
 protected:
  void SetUp() override {
    // The base must run first, since its reset unsets the variable that is set below.
    NationalCodePage::SetUp();
    ASSERT_FALSE(temporary_.path().empty());
    directory_ = temporary_.path();
    zetv4test::SetVariable("ZETSettingsPath", directory_);
  }
  void TearDown() override {
    NationalCodePage::TearDown();
  }
  std::string FilePath() const { return directory_ + "/Interoperability.settings"; }
  // The temporary stream closes at the end of the statement, so the next read sees the whole file,
  // with any old contents replaced.
  void Write(const std::string& contents) const { std::ofstream(FilePath()) << contents; }

  TemporaryDirectory temporary_;
  std::string directory_;
};

TEST_F(SettingsFile, ReadFromTheFileAndAgainAfterAChange) {
  EXPECT_EQ(Interop::GetDefaultPVCP(), 9);  // no file yet
  Write("# national code page\nCode_page = 6\n");
  EXPECT_EQ(Interop::GetDefaultPVCP(), 7);
  EXPECT_EQ(Interop::GetPVV4CS(1), 7);
  EXPECT_EQ(Interop::GetPVV4CS(2), 22);
  Write("Code_page = 4  # JP\n");
  // The mapping keeps the stored 7 although the file now says 4; the getpvdefaultcp call below
  // picks up the change and stores 5.
  EXPECT_EQ(Interop::GetPVV4CS(1), 7);
  int codePage = 0;
  EXPECT_EQ(getpvdefaultcp(&codePage), 5);
  EXPECT_EQ(Interop::GetPVV4CS(1), 10);
  Write("Code_page = 12\n");
  EXPECT_EQ(Interop::GetDefaultPVCP(), 9);
}

}  // namespace
