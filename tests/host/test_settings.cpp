// Settings repositories from NAME.settings files under ZETSettingsPath and
// from memory; trace channels that only keep their arguments.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>

#include "HostTestSupport.h"
#include "ZETFoundation.h"
#include "ZETHostControl.h"
#include "support/SkippedPart.h"
#include "support/SymbolicLink.h"

namespace {

// Checks which sources yield a settings repository and which texts count as integers, mostly by
// preparing a source, looking the repository up through this helper and reading ints from it. Each
// call does a fresh lookup, so a test changes the file, the memory repository or ZETSettingsPath
// first and calls again to see the effect. A null result means that no usable source was found.
// ReadSetting returns how many ints it stored, and 0 leaves the caller's value as it was. The
// trace test at the end stands apart and compares running counters with their starting values.
ZETSettingRepository* Interoperability() {
  return ZETSettingRepository::GetRepository("Interoperability", 0, ZETSettingRepository::ZETReadAccess, nullptr);
}

class Settings : public ::testing::Test {
 protected:
  // Memory repositories are set through free functions and outlive the fixture object. One left
  // under the name Interoperability would hide the file that a later test writes.
  void TearDown() override { zethost::ClearMemoryRepositories(); }
  TemporaryDirectory dir_;
  // Must stay declared after dir_: members are initialised in declaration order and this one calls
  // dir_.path(). They are destroyed in reverse, so the variable's scope ends before the directory
  // object does.
  hosttest::ScopedEnv path_{"ZETSettingsPath", dir_.path()};
};

TEST_F(Settings, ReadsKeyValueLinesWithComments) {
  // The value ends at the #, so "3   # Germany" reads as 3, and blanks, tabs and the carriage
  // return around a key or value are dropped. The line without an equals sign and the one with an
  // empty key do not stop the lines after them from being read.
  dir_.Write("Interoperability.settings",
             "# national code page\n"
             "Code_page = 3   # Germany\n"
             "  Spaced\t=\t-12  \r\n"
             "no equals sign here\n"
             "=5\n"
             "Twice = 1\n"
             "Twice = 2\n");
  ZETSettingRepository* repository = Interoperability();
  ASSERT_NE(repository, nullptr);
  int value = 8;
  EXPECT_EQ(repository->ReadSetting("Code_page", &value, 1), 1);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(repository->ReadSetting("Spaced", &value, 1), 1);
  EXPECT_EQ(value, -12);
  EXPECT_EQ(repository->ReadSetting("Twice", &value, 1), 1);
  EXPECT_EQ(value, 2) << "the later line wins";
  // Back to a number that no line of the file holds, so the last check shows that neither failed
  // lookup wrote to it.
  value = 8;
  EXPECT_EQ(repository->ReadSetting("Missing", &value, 1), 0);
  EXPECT_EQ(repository->ReadSetting("# national code page", &value, 1), 0);
  EXPECT_EQ(value, 8);
}

TEST_F(Settings, ValuesThatAreNotWholeIntsAreNotRead) {
  // The whole text has to be one int: "3x", "3.5" and "1 2" start with a good digit, and a parser
  // that stopped at the first odd character would return 3 or 1. 2147483648 and -2147483649 lie
  // one step outside the 32-bit range.
  const char* garbage[] = {"", "abc", "3x", "0x10", "3.5", "+", "- 3", "2147483648", "-2147483649",
                           "99999999999999999999", "1 2"};
  for (const char* text : garbage) {
    zethost::SetMemoryRepository("Garbage", {{"Code_page", text}});
    ZETSettingRepository* repository =
        ZETSettingRepository::GetRepository("Garbage", 0, ZETSettingRepository::ZETReadAccess, nullptr);
    ASSERT_NE(repository, nullptr);
    int value = 8;
    EXPECT_EQ(repository->ReadSetting("Code_page", &value, 1), 0) << '"' << text << '"';
    EXPECT_EQ(value, 8) << '"' << text << '"';
  }
  zethost::SetMemoryRepository("Limits", {{"Low", "-2147483648"}, {"High", "+2147483647"}, {"Pair", "4, 5"}});
  ZETSettingRepository* limits =
      ZETSettingRepository::GetRepository("Limits", 0, ZETSettingRepository::ZETReadAccess, nullptr);
  int value = 0;
  EXPECT_EQ(limits->ReadSetting("Low", &value, 1), 1);
  // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
  // would not give an int expression.
  EXPECT_EQ(value, -2147483647 - 1);
  EXPECT_EQ(limits->ReadSetting("High", &value, 1), 1);
  EXPECT_EQ(value, 2147483647);
  // Room for three but only two values in the text: the result is the number stored, 2, and the 9
  // shows that the spare element is not touched.
  int pair[3] = {0, 0, 9};
  EXPECT_EQ(limits->ReadSetting("Pair", pair, 3), 2);
  EXPECT_EQ(pair[0], 4);
  EXPECT_EQ(pair[1], 5);
  EXPECT_EQ(pair[2], 9);
  EXPECT_EQ(limits->ReadSetting("Low", nullptr, 1), 0);
  EXPECT_EQ(limits->ReadSetting("Low", &value, 0), 0);
}

TEST_F(Settings, FileIsReadAgainAtEveryGetRepository) {
  dir_.Write("Interoperability.settings", "Code_page = 1\n");
  ZETSettingRepository* first = Interoperability();
  ASSERT_NE(first, nullptr);
  dir_.Write("Interoperability.settings", "Code_page = 7\n");
  ZETSettingRepository* second = Interoperability();
  ASSERT_NE(second, nullptr);
  int value = 8;
  EXPECT_EQ(second->ReadSetting("Code_page", &value, 1), 1);
  EXPECT_EQ(value, 7);
  // The earlier pointer is still a live repository.
  EXPECT_EQ(first->ReadSetting("Code_page", &value, 1), 1);
  // Without the file a new lookup finds nothing, while the pointer from the first lookup must
  // still read. Only its count is checked, not whether it gives 1 or 7.
  std::filesystem::remove(dir_.path() + "/Interoperability.settings");
  EXPECT_EQ(Interoperability(), nullptr);
  EXPECT_EQ(first->ReadSetting("Code_page", &value, 1), 1) << "handed-out repositories stay usable";
}

TEST_F(Settings, NoRepositoryWithoutVariableFileOrUsableName) {
  dir_.Write("Interoperability.settings", "Code_page = 1\n");
  // This file exists, so the null for "sub/Other" below comes from the separator in the name and
  // not from an absent file.
  dir_.Write("sub/Other.settings", "Code_page = 1\n");
  EXPECT_EQ(ZETSettingRepository::GetRepository("Absent", 0, ZETSettingRepository::ZETReadAccess, nullptr),
            nullptr);
  for (const char* name : {"", "sub/Other", "sub\\Other"})
    EXPECT_EQ(ZETSettingRepository::GetRepository(name, 0, ZETSettingRepository::ZETReadAccess, nullptr),
              nullptr)
        << name;
  EXPECT_EQ(ZETSettingRepository::GetRepository(nullptr, 0, ZETSettingRepository::ZETReadAccess, nullptr),
            nullptr);
  {
    hosttest::ScopedEnv unset("ZETSettingsPath", std::nullopt);
    EXPECT_EQ(Interoperability(), nullptr);
  }
  {
    // Set and empty on Linux; on Windows an empty value unsets it, the case above.
    hosttest::ScopedEnv empty("ZETSettingsPath", std::string());
    EXPECT_EQ(Interoperability(), nullptr);
  }
  // With the variable back in place the same file is found again, so the nulls above came from the
  // variable alone.
  EXPECT_NE(Interoperability(), nullptr);
}

// A FIFO would block the reader and /dev/zero never ends: only a regular file
// of at most 1 MiB is a repository, also behind a symbolic link.
TEST_F(Settings, OnlyRegularFilesOfBoundedSizeAreRead) {
  const std::string file = (std::filesystem::path(dir_.path()) / "Interoperability.settings").string();
  int value = 8;
#ifdef _WIN32
  zetv4test::NoteSkippedPart("a FIFO and a device as the repository", zetv4test::kNoFifosOrDevices);
  // A folder stands in here for the things that are not regular files.
  std::filesystem::create_directory(file);
  EXPECT_EQ(Interoperability(), nullptr) << "a folder";
  std::filesystem::remove(file);
  const std::string target = dir_.Write("real.txt", "Code_page = 4\n");
  if (zetv4test::MakeSymbolicLink(target, file)) {
    ASSERT_NE(Interoperability(), nullptr) << "a link to a regular file";
    EXPECT_EQ(Interoperability()->ReadSetting("Code_page", &value, 1), 1);
    EXPECT_EQ(value, 4);
    std::filesystem::remove(file);
  } else {
    zetv4test::NoteSkippedPart("a link to a regular file as the repository", zetv4test::kNoSymbolicLinks);
  }
#else
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  EXPECT_EQ(Interoperability(), nullptr) << "a FIFO";
  // The name has to be free again, since create_symlink fails on an existing path.
  std::filesystem::remove(file);
  std::filesystem::create_symlink("/dev/zero", file);
  EXPECT_EQ(Interoperability(), nullptr) << "a device";
  std::filesystem::remove(file);

  const std::string target = dir_.Write("real.txt", "Code_page = 4\n");
  std::filesystem::create_symlink(target, file);
  ASSERT_NE(Interoperability(), nullptr) << "a link to a regular file";
  EXPECT_EQ(Interoperability()->ReadSetting("Code_page", &value, 1), 1);
  EXPECT_EQ(value, 4);
  // Removes the link and not its target, so the next write makes a regular file under this name.
  std::filesystem::remove(file);
#endif

  const std::string header = "Code_page = 6\n";
  // The header is 14 bytes, so 1048576 - 14 = 1048562 # signs fill the file to exactly 1 MiB. They
  // form one comment line and add no setting.
  dir_.Write("Interoperability.settings", header + std::string((1 << 20) - header.size(), '#'));
  ASSERT_NE(Interoperability(), nullptr) << "exactly 1 MiB";
  EXPECT_EQ(Interoperability()->ReadSetting("Code_page", &value, 1), 1);
  EXPECT_EQ(value, 6);
  dir_.Write("Interoperability.settings", header + std::string((1 << 20) - header.size() + 1, '#'));
  EXPECT_EQ(Interoperability(), nullptr) << "one byte more";
}

TEST_F(Settings, MemoryRepositoriesTakePrecedenceOverFiles) {
  dir_.Write("Interoperability.settings", "Code_page = 1\n");
  zethost::SetMemoryRepository("Interoperability", {{"Code_page", "5"}});
  int value = 8;
  ASSERT_NE(Interoperability(), nullptr);
  EXPECT_EQ(Interoperability()->ReadSetting("Code_page", &value, 1), 1);
  EXPECT_EQ(value, 5);
  // Uncovers the file again, which was there all along with the value 1.
  zethost::RemoveMemoryRepository("Interoperability");
  EXPECT_EQ(Interoperability()->ReadSetting("Code_page", &value, 1), 1);
  EXPECT_EQ(value, 1);
  // With no settings path a file cannot supply the repository, so the result below can only be the
  // empty one in memory.
  hosttest::ScopedEnv unset("ZETSettingsPath", std::nullopt);
  zethost::SetMemoryRepository("Interoperability", {});
  EXPECT_NE(Interoperability(), nullptr) << "an empty repository is still a repository";
}

TEST(Trace, KeepsItsArgumentsAndCountsObjects) {
  // The counters run for the whole process, so the checks compare with these starting values and
  // not with 0.
  int created = zethost::TraceObjectsCreated();
  int destroyed = zethost::TraceObjectsDestroyed();
  {
    char text[] = "";
    ZETTrace trace("TRACE_ZETAIX", text, ZETTraModeDefault, "STDOUT", 1024);
    EXPECT_EQ(zethost::TraceObjectsCreated(), created + 1);
    EXPECT_EQ(zethost::TraceObjectsDestroyed(), destroyed);
    zethost::TraceRecord last = zethost::LastTrace();
    EXPECT_EQ(last.name, "TRACE_ZETAIX");
    EXPECT_EQ(last.text, "");
    EXPECT_EQ(last.output, "STDOUT");
    EXPECT_EQ(last.mode, 0);
    EXPECT_EQ(last.size, 1024);
  }
  // The block above has ended and destroyed its trace, which raises this count by exactly one.
  EXPECT_EQ(zethost::TraceObjectsDestroyed(), destroyed + 1);
  // Null arguments are accepted, and a null name is recorded as an empty string.
  ZETTrace nulls(nullptr, nullptr, ZETTraModeDefault, nullptr, 0);
  EXPECT_EQ(zethost::LastTrace().name, "");
}

}  // namespace
