// The staged output file: what is put in place is the file this run wrote.
// A named temporary file (the way where the file system refuses O_TMPFILE)
// that another user swapped is refused and nothing of theirs is put in
// place or removed; a temporary name fits wherever the destination's does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

#include "SignalCleanup.h"
#include "StagedFile.h"

namespace {

using v4conv::StagedFile;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

// The longest name a directory of the system takes.
size_t LongestName(const std::string& directory) {
#ifdef _WIN32
  (void)directory;
  return 255;  // UTF-16 units, on NTFS as on FAT
#else
  return static_cast<size_t>(pathconf(directory.c_str(), _PC_NAME_MAX));
#endif
}

class StagedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100 && directory_.empty(); ++attempt) {
      const std::filesystem::path candidate = temporary / ("staged-file-test." + std::to_string(random()));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) directory_ = candidate.string();
    }
    ASSERT_FALSE(directory_.empty());
  }
  void TearDown() override {
    std::error_code error;
    std::filesystem::remove_all(directory_, error);
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  // With the system's separator, as the staged file names its temporary file.
  std::string PathOf(const std::string& name) const {
    return directory_ + static_cast<char>(std::filesystem::path::preferred_separator) + name;
  }
  // Creates staged for name and writes content into it.
  void Stage(StagedFile& staged, const std::string& name, StagedFile::Naming naming, const std::string& content) {
    std::string error;
    ASSERT_TRUE(staged.Create(directory_, name, naming, name, error)) << error;
    ASSERT_EQ(write(staged.descriptor(), content.data(), content.size()), static_cast<ssize_t>(content.size()));
  }
  bool Install(StagedFile& staged, std::string& error) {
    v4conv::SignalsHeld held;
    return staged.Install(error);
  }

  std::string directory_;
};

TEST_F(StagedFileTest, InstallsOverNothingOrAnExistingFileAndLeavesNoOtherName) {
  for (StagedFile::Naming naming : {StagedFile::Naming::kNamed, StagedFile::Naming::kAnonymousWherePossible}) {
    for (bool existing : {false, true}) {
      SCOPED_TRACE(std::string(naming == StagedFile::Naming::kNamed ? "named" : "anonymous") +
                   (existing ? ", over a file" : ", new"));
      if (existing) WriteFile(PathOf("out.txt"), "old content");
      StagedFile staged;
      Stage(staged, "out.txt", naming, "ours");
      if (naming == StagedFile::Naming::kNamed) {
        EXPECT_EQ(staged.TemporaryPath().rfind(PathOf("out.txt."), 0), 0u) << staged.TemporaryPath();
      }
      std::string error;
      ASSERT_TRUE(Install(staged, error)) << error;
      EXPECT_EQ(Read(PathOf("out.txt")), "ours");
      EXPECT_EQ(Names(), std::set<std::string>{"out.txt"});
      std::remove(PathOf("out.txt").c_str());
    }
  }
}

TEST_F(StagedFileTest, RefusesATemporaryFileSwappedForAnother) {
  WriteFile(PathOf("out.txt"), "old content");
  StagedFile staged;
  Stage(staged, "out.txt", StagedFile::Naming::kNamed, "ours");
  const std::string temporary = staged.TemporaryPath();
  ASSERT_FALSE(temporary.empty());
  // Another user who may write the directory puts their own file there.
  ASSERT_EQ(rename(temporary.c_str(), PathOf("stolen").c_str()), 0);
  WriteFile(temporary, "theirs");
  std::string error;
  EXPECT_FALSE(Install(staged, error));
  EXPECT_NE(error.find("was replaced by another file before it could be put in place"), std::string::npos) << error;
  staged.Remove();
  EXPECT_EQ(Read(PathOf("out.txt")), "old content");
  EXPECT_EQ(Read(temporary), "theirs") << "a file that is not this run's was removed";
}

TEST_F(StagedFileTest, RemoveLeavesNothing) {
  StagedFile staged;
  Stage(staged, "out.txt", StagedFile::Naming::kNamed, "ours");
  staged.Remove();
  EXPECT_TRUE(Names().empty());
}

TEST_F(StagedFileTest, TemporaryNameFitsWhereTheDestinationFits) {
  // The longest name a directory takes: NAME.XXXXXX would not fit it.
  const std::string longest(LongestName(directory_), 'n');
  for (StagedFile::Naming naming : {StagedFile::Naming::kNamed, StagedFile::Naming::kAnonymousWherePossible}) {
    WriteFile(PathOf(longest), "old content");
    StagedFile staged;
    Stage(staged, longest, naming, "ours");
    std::string error;
    {
      v4conv::SignalsHeld held;
      ASSERT_TRUE(staged.GiveName(error)) << error;
    }
    EXPECT_EQ(staged.TemporaryPath().rfind(PathOf(".v4conv."), 0), 0u) << staged.TemporaryPath();
    ASSERT_TRUE(Install(staged, error)) << error;
    EXPECT_EQ(Read(PathOf(longest)), "ours");
    EXPECT_EQ(Names(), std::set<std::string>{longest});
  }
}

TEST_F(StagedFileTest, KeptNameHoldsTheWholeOutput) {
  StagedFile staged;
  Stage(staged, "out.txt", StagedFile::Naming::kAnonymousWherePossible, "the whole output");
  std::string error;
  {
    v4conv::SignalsHeld held;
    ASSERT_TRUE(staged.GiveName(error)) << error;
  }
  const std::string kept = staged.TemporaryPath();
  staged.Keep();
  staged.Remove();
  EXPECT_EQ(Read(kept), "the whole output");
}

}  // namespace
