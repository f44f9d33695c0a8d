// Interoperability settings files with garbage in them: anything that is not
// a whole integer from 0 to 8 under "Code_page" selects national code page 9
// (US), and a readable value selects its code page, whatever surrounds it.
#include <gtest/gtest.h>
#include <stdlib.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "ZETHostControl.h"
#include "ZETV4CSInterop.h"
#include "ZETV4DataAdminEntries.h"
#include "session/ZETV4CSSessionState.h"
#include "support/Environment.h"
#include "support/SkippedPart.h"
#include "support/TemporaryDirectory.h"

namespace {

// One settings file and the code page it must select. The parameterised test writes the text byte
// for byte into the fixture's directory, then looks the result up through several entry points
// that have to agree.
struct SettingsFile {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold only
  // characters GoogleTest accepts there.
  const char* name;
  std::string text;
  // The value in the file plus one: "Code_page = 3" gives 4. It also indexes kAsciiNationalSet, so
  // it must stay within 1 to 9.
  int nationalCodePage;
};

std::string Setting(const std::string& value) { return "Code_page = " + value + "\n"; }

// Where the key occurs twice, the last line decides even if it is unreadable: 3 then "garbage"
// gives 9, "garbage" then 6 gives 7. Texts with a NUL pass their length, 16, since the string
// would otherwise end at the NUL. Their literals are split so that the "C" of "Code_page" and the
// digit 7 are not taken into the escape before them.
const SettingsFile kSettingsFiles[] = {
    {"ReadableValue", Setting("3"), 4},
    {"Empty", "", 9},
    {"NoValue", "Code_page =\n", 9},
    {"NoEqualsSign", "Code_page 3\n", 9},
    {"Words", Setting("French"), 9},
    {"TrailingGarbage", Setting("3x"), 9},
    {"Fraction", Setting("3.5"), 9},
    {"Hexadecimal", Setting("0x3"), 9},
    {"TwoValues", Setting("3 4"), 9},
    {"Negative", Setting("-1"), 9},
    {"JustAboveRange", Setting("9"), 9},
    {"LargestInt", Setting("2147483647"), 9},
    {"SmallestInt", Setting("-2147483648"), 9},
    {"BeyondInt", Setting("99999999999999999999"), 9},
    {"KeyInOtherCase", "code_page = 3\n", 9},
    {"LaterLineWins", Setting("3") + Setting("garbage"), 9},
    {"LaterReadableLineWins", Setting("garbage") + Setting("6"), 7},
    {"CommentedOut", "# Code_page = 3\n", 9},
    {"ValueBeforeComment", Setting("2 # the UK"), 3},
    {"BlanksAndCarriageReturn", "  Code_page\t=\t5 \r\n", 6},
    {"BinaryBytes", std::string("\x00\xFF\xFE=\x01\n\x80" "Code_page", 16), 9},
    {"NulInsideValue", std::string("Code_page = 3\0" "7\n", 16), 9},
    {"VeryLongLine", "Code_page = " + std::string(100000, '7') + "\n", 9},
    {"VeryLongKey", std::string(100000, 'K') + " = 3\n" + Setting("1"), 2},
};

// Test names and failure messages show the case by its name.
void PrintTo(const SettingsFile& c, std::ostream* os) { *os << c.name; }

class HostileSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(directory_.path().empty());
    dir_ = directory_.path();
    zetv4test::SetVariable("ZETSettingsPath", dir_);
    // Repositories held in memory outlast a test, so they are emptied before the file on disk is
    // consulted.
    zethost::ClearMemoryRepositories();
    ResetInteropState();
  }
  void TearDown() override {
    zetv4test::UnsetVariable("ZETSettingsPath");
    ResetInteropState();
  }

  TemporaryDirectory directory_;
  std::filesystem::path dir_;
};

// Kept apart from its base so that the TEST_F below can use the same set-up without a parameter.
class HostileSettings : public HostileSettingsFile, public ::testing::WithParamInterface<SettingsFile> {};

// The ASCII-PV national set of each national code page 1..9.
const int kAsciiNationalSet[] = {0, 11, 5, 8, 9, 10, 5, 7, 6, 5};

TEST_P(HostileSettings, GarbageSelectsTheDefaultCodePage) {
  const SettingsFile& file = GetParam();
  // Binary mode keeps "\r\n" and lone control bytes unchanged on every platform. The temporary
  // stream closes at the end of this statement, so the text is on disk before the first lookup.
  std::ofstream(dir_ / "Interoperability.settings", std::ios::binary) << file.text;
  EXPECT_EQ(ZETV4CSInterop::GetPVV4CS(1), kAsciiNationalSet[file.nationalCodePage]);
  int codePage = 0;
  // The national set alone cannot tell pages 2, 6 and 9 apart, as all three map to 5; these checks
  // compare the page itself.
  EXPECT_EQ(getpvdefaultcp(&codePage), file.nationalCodePage);
  EXPECT_EQ(codePage, file.nationalCodePage);
  EXPECT_EQ(ZETV4CSInterop::Default_PV_Code_Page, file.nationalCodePage);
}

INSTANTIATE_TEST_SUITE_P(Hostile, HostileSettings, ::testing::ValuesIn(kSettingsFiles),
                         [](const ::testing::TestParamInfo<SettingsFile>& info) { return info.param.name; });

TEST_F(HostileSettingsFile, ARepositoryThatIsNoFileSelectsTheDefault) {
  // A directory takes the file's name, so the path exists but cannot be read as text. It has to be
  // removed again before mkfifo, which fails on an existing name.
  std::filesystem::create_directories(dir_ / "Interoperability.settings");
  EXPECT_EQ(ZETV4CSInterop::GetDefaultPVCP(), 9);
  std::filesystem::remove(dir_ / "Interoperability.settings");
  // A FIFO would hang the read, and /dev/zero would grow memory without end.
#ifdef _WIN32
  zetv4test::NoteSkippedPart("a FIFO and a device as the repository", zetv4test::kNoFifosOrDevices);
#else
  ASSERT_EQ(mkfifo((dir_ / "Interoperability.settings").c_str(), 0600), 0);
  // State left by the previous lookup could otherwise answer this one without the new repository
  // being consulted.
  ResetInteropState();
  EXPECT_EQ(ZETV4CSInterop::GetDefaultPVCP(), 9);
  std::filesystem::remove(dir_ / "Interoperability.settings");
  std::filesystem::create_symlink("/dev/zero", dir_ / "Interoperability.settings");
  ResetInteropState();
  EXPECT_EQ(ZETV4CSInterop::GetDefaultPVCP(), 9);
#endif
  ResetInteropState();
  zetv4test::SetVariable("ZETSettingsPath", dir_ / "missing");
  EXPECT_EQ(ZETV4CSInterop::GetDefaultPVCP(), 9);
  zetv4test::SetVariable("ZETSettingsPath", "");  // on Windows: unset, as an empty value cannot be set there
  EXPECT_EQ(ZETV4CSInterop::GetDefaultPVCP(), 9);
}

}  // namespace
