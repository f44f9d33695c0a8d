// ZETReffilesPath values that users get wrong: very long values and elements,
// thousands of elements, elements that name missing directories, files,
// directories where a table file should be, broken links and bytes that are
// no text. The search skips what it cannot open, finds a table file in a
// later element, leaves no file open and never reads outside its buffers.
#include <gtest/gtest.h>
#include <stdlib.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ZETHostControl.h"
#include "ZETV4CSInstance.h"
#include "support/Environment.h"
#include "support/GuardedBuffer.h"
#include "support/SkippedPart.h"
#include "support/SymbolicLink.h"
#include "tables/TableFileFixture.h"

namespace {

class HostileReferencePath : public TableFileTest {
 protected:
  void SetUp() override {
    TableFileTest::SetUp();
    good_ = Dir("good");
    WriteTableFile(good_, "CPPAUS", TableFileText({{0x41, 0x41}, {0x20, 0x20}}));
  }

  // 1 when CPPAUS was found along path; every file closed again.
  static int Search(const std::string& path) {
    ResetReferencePath();
    SetReffilesPath(path);
    unsigned int handle = 0;
    const int opened = OpenTableFile("CPPAUS", &handle);
    EXPECT_EQ(opened != 0, handle != 0);
    if (handle != 0) ZETFClose(handle);
    EXPECT_EQ(zethost::OpenFileCount(), 0);
    return opened;
  }

  static std::string Elements(size_t count, const std::function<std::string(size_t)>& element) {
    std::string path;
    for (size_t i = 0; i < count; ++i) path += element(i) + ";";
    return path;
  }

  std::string good_;
};

struct PathCase {
  const char* what;
  std::function<std::string(const std::string& root)> bad;  // elements that hold no table file
};

TEST_F(HostileReferencePath, BadElementsAreSkippedAndAGoodOneStillFound) {
  const std::string root = root_.string();
  std::filesystem::create_directories(root_ / "file-here");
  std::ofstream(root_ / "plain-file") << "not a directory";
  std::filesystem::create_directories(root_ / "dir-as-table" / "NLS" / "codepage" / "CPPAUS.codepage");
  std::filesystem::create_directories(root_ / "dangling" / "NLS" / "codepage");
  std::filesystem::create_directories(root_ / "loop" / "NLS" / "codepage");
  const bool links =
      zetv4test::MakeSymbolicLink(root_ / "nowhere", root_ / "dangling" / "NLS" / "codepage" / "CPPAUS.codepage") &&
      zetv4test::MakeSymbolicLink(root_ / "loop" / "NLS" / "codepage" / "CPPAUS.codepage",
                                  root_ / "loop" / "NLS" / "codepage" / "CPPAUS.codepage");
#ifdef _WIN32
  if (!links) zetv4test::NoteSkippedPart("a broken link and a link to itself", zetv4test::kNoSymbolicLinks);
#else
  ASSERT_TRUE(links);
#endif
  // Thousands, or as many as a Windows variable holds beside the good element.
  const size_t missing = zetv4test::ElementsThatFit(5000, root.size() + 14, good_.size() + 1);

  std::vector<PathCase> cases = {
      {"a missing directory", [](const std::string& r) { return r + "/missing"; }},
      {"thousands of missing directories",
       [missing](const std::string& r) {
         return Elements(missing, [&](size_t i) { return r + "/missing-" + std::to_string(i); });
       }},
      {"thousands of empty elements", [](const std::string&) { return std::string(10000, ';'); }},
      {"an element far longer than a file name may be",
       [this](const std::string&) {
         return std::string(std::min<size_t>(100000, zetv4test::kLongestValue - good_.size() - 1), 'x');
       }},
      {"an element past 1023 characters of path",
       [](const std::string& r) { return r + "/" + std::string(600, 'y') + ";" + r + "/" + std::string(600, 'z'); }},
      {"a plain file", [](const std::string& r) { return r + "/plain-file"; }},
      {"a directory without table files", [](const std::string& r) { return r + "/file-here"; }},
      {"a directory where the table file should be", [](const std::string& r) { return r + "/dir-as-table"; }},
      {"bytes that are no text", [](const std::string&) { return std::string("\xFF\xFE\x80/\x01\x7F"); }},
      {"only separators of the other kind", [](const std::string&) { return std::string("\\\\\\"); }},
      {"blanks", [](const std::string&) { return std::string("   "); }},
  };
  if (links) {
    cases.push_back({"a broken link as the table file", [](const std::string& r) { return r + "/dangling"; }});
    cases.push_back({"a link to itself as the table file", [](const std::string& r) { return r + "/loop"; }});
  }
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bad = c.bad(root);
    EXPECT_EQ(Search(bad), 0);
    EXPECT_EQ(Search(bad + ";" + good_), 1);
  }
}

// What a tool tells the user walks the same candidates: something in the
// way of a table file is unreadable, nothing there is not found, and a good
// file after thousands of missing directories is found at its candidate.
TEST_F(HostileReferencePath, DiagnosisTellsSomethingInTheWayFromNothingThere) {
  std::filesystem::create_directories(root_ / "dir-as-table" / "NLS" / "codepage" / "CPPAUS.codepage");
  std::filesystem::create_directories(root_ / "dangling" / "NLS" / "codepage");
  const bool link =
      zetv4test::MakeSymbolicLink(root_ / "nowhere", root_ / "dangling" / "NLS" / "codepage" / "CPPAUS.codepage");
#ifdef _WIN32
  if (!link) zetv4test::NoteSkippedPart("a broken link", zetv4test::kNoSymbolicLinks);
#else
  ASSERT_TRUE(link);
#endif
  struct DiagnosisCase {
    std::string path;
    int problem;
    int candidate;
  };
  const std::string r = root_.string();
  const size_t gone = zetv4test::ElementsThatFit(3000, r.size() + 11, good_.size());
  std::vector<DiagnosisCase> cases = {
      {r + "/missing", ZETV4CS_TABLE_FILE_NOT_FOUND, -1},
      {std::string(10000, ';'), ZETV4CS_TABLE_FILE_NOT_FOUND, -1},
      {r + "/missing;" + r + "/dir-as-table", ZETV4CS_TABLE_FILE_UNREADABLE, 2},
      {Elements(gone, [&](size_t i) { return r + "/gone-" + std::to_string(i); }) + good_, ZETV4CS_TABLE_FILE_READ,
       static_cast<int>(2 * gone)},
  };
  if (link) cases.push_back({r + "/dangling", ZETV4CS_TABLE_FILE_UNREADABLE, 0});
  for (const DiagnosisCase& c : cases) {
    SCOPED_TRACE(c.path.substr(0, 80));
    ResetReferencePath();
    SetReffilesPath(c.path);
    ZETV4CSTableFileDiagnosis diagnosis{};
    EXPECT_EQ(DiagnoseTableFile("CPPAUS", 256, &diagnosis), c.problem == ZETV4CS_TABLE_FILE_READ ? 1 : 0);
    EXPECT_EQ(diagnosis.problem, c.problem);
    EXPECT_EQ(diagnosis.candidate, c.candidate);
    EXPECT_EQ(zethost::OpenFileCount(), 0);
  }
}

TEST_F(HostileReferencePath, ConversionsWorkThroughAPathOfThousandsOfElements) {
  const size_t gone = zetv4test::ElementsThatFit(3000, root_.string().size() + 11, good_.size());
  const std::string path =
      Elements(gone, [&](size_t i) { return root_.string() + "/gone-" + std::to_string(i); }) + good_;
  ResetReferencePath();
  SetReffilesPath(path);
  const GuardedBuffer field(std::string("A A"));
  const GuardedBuffer out(4, '?');  // the field and the byte after it
  ASSERT_NE(out.data(), nullptr);
  char* outPointer = out.data();
  ASSERT_EQ(ZETV4CSInstance::ConvertV4TextToV5Text(5, field.data(), 3, outPointer, 3), 1);
  EXPECT_EQ(out.contents(), "A A ");
  EXPECT_EQ(zethost::OpenFileCount(), 0);
}

// File permissions do not hold for root, which reads every file.
TEST_F(HostileReferencePath, UnreadableFilesAndDirectoriesAreSkipped) {
#ifdef _WIN32
  GTEST_SKIP() << zetv4test::kNoModeBits;
#else
  if (geteuid() == 0) GTEST_SKIP() << "root reads files whatever their permissions";
  const std::string lockedFile = Dir("locked-file");
  WriteTableFile(lockedFile, "CPPAUS", TableFileText({{0x41, 0x41}}));
  const std::string lockedDir = Dir("locked-dir");
  WriteTableFile(lockedDir, "CPPAUS", TableFileText({{0x41, 0x41}}));
  chmod((root_ / "locked-file" / "NLS" / "codepage" / "CPPAUS.codepage").c_str(), 0);
  chmod((root_ / "locked-dir" / "NLS" / "codepage").c_str(), 0);
  EXPECT_EQ(Search(lockedFile + ";" + lockedDir), 0);
  EXPECT_EQ(Search(lockedFile + ";" + lockedDir + ";" + good_), 1);
  chmod((root_ / "locked-dir" / "NLS" / "codepage").c_str(), 0755);  // so that it can be removed
#endif
}

// A table file that never ends, such as a device, must not be read forever.
// Only regular files are table files: a device that never ends and a pipe
// that blocks the open are passed over, and the search goes on.
TEST_F(HostileReferencePath, DevicesAndPipesAreNotTableFiles) {
#ifdef _WIN32
  GTEST_SKIP() << zetv4test::kNoFifosOrDevices;
#else
  const std::string endless = Dir("endless");
  const std::filesystem::path codepage = std::filesystem::path(endless) / "NLS" / "codepage";
  std::filesystem::create_directories(codepage);
  std::filesystem::create_symlink("/dev/zero", codepage / "CPPAUS.codepage");
  ASSERT_EQ(mkfifo((codepage / "CPPAUK.codepage").c_str(), 0600), 0);
  ResetReferencePath();
  SetReffilesPath(endless + ";" + good_);
  EXPECT_EXIT(
      {
        alarm(10);
        unsigned short* table = nullptr;
        int size = 0;
        int rank = 0;
        _exit(LoadTransTable(5, &table, &size, &rank) == 1 && LoadTransTable(6, &table, &size, &rank) == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
