// Why the calling thread's last table load failed, as the one line a caller
// reads back with ZETV4LastTableProblem: the file, directory or line at
// fault, cut as snprintf cuts, cleared by a success, kept per thread.
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "LoaderFixture.h"
#include "ZETV4DataAdminEntries.h"

namespace {

using LastTableProblem = LoaderTest;

std::string Problem() {
  char text[4096];
  const int length = ZETV4LastTableProblem(text, sizeof text);
  EXPECT_EQ(static_cast<size_t>(length), std::strlen(text));
  return text;
}

int LoadSet(int num) {
  unsigned short* table = nullptr;
  int size = 0, rank = -1;
  return LoadTransTable(num, &table, &size, &rank);
}

struct FileCase {
  const char* what;
  std::string text;  // CPPAUS.codepage; "" for no file at all
  std::string line;  // the problem, with @ for the file's path
};

TEST_F(LastTableProblem, NamesTheFileDirectoryOrLineAtFault) {
  const std::string head = "code page table\n*START CP*\nCODE UCS2\n----\n";
  const std::vector<FileCase> cases = {
      {"not found", "", "CPPAUS not found in ZETReffilesPath: " + root_.string()},
      {"value beyond UCS-2", head + "41 1FFFF\n*END CP*\n", "line 5 of @: value 0x1FFFF above 0xFFFF"},
      {"code beyond the table", head + "41 41\n100 41\n*END CP*\n",
       "line 6 of @: code 0x100 does not fit a table of 256 codes"},
      {"code without a value", head + "41\n*END CP*\n", "line 5 of @: a code without a value"},
      {"truncated", head + "41 41\n", "@ ends at line 5, before its *END CP* line"},
      {"no start marker", "41 41\n", "@: no line starts with *START CP*"},
  };
  const std::string path = (root_ / "NLS" / "codepage" / "CPPAUS.codepage").string();
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    ResetTransTableCache();
    if (c.text.empty()) {
      RemoveTable("CPPAUS");
    } else {
      WriteTableFile(root_.string(), "CPPAUS", c.text);
    }
    std::string expected = c.line;
    if (expected.find('@') != std::string::npos) expected.replace(expected.find('@'), 1, path);
    EXPECT_EQ(LoadSet(5), 0);
    EXPECT_EQ(Problem(), expected);
  }
  // A directory where the file should be is not a missing file.
  RemoveTable("CPPAUS");
  std::filesystem::create_directories(path);
  EXPECT_EQ(LoadSet(5), 0);
  EXPECT_EQ(Problem(), path + " exists but cannot be opened as a regular file");
}

TEST_F(LastTableProblem, TheMissingFileIsThePartnersWhenItIsThePartnerThatFails) {
  RemoveTable("CPPAUS");
  EXPECT_EQ(LoadSet(12), 0);  // CPIA932 with the national ASCII set's CPPAUS
  EXPECT_EQ(Problem(), "CPPAUS not found in ZETReffilesPath: " + root_.string());
  unsigned char* inverse = nullptr;
  int size = 0, rank = -1;
  EXPECT_EQ(LoadTransTableInvers(12, &inverse, &size, &rank), 0);
  EXPECT_EQ(Problem(), "CPPAUS not found in ZETReffilesPath: " + root_.string());
  // A success clears it; the partner's own set still loads by name.
  EXPECT_EQ(LoadSet(33), 1);
  EXPECT_EQ(ZETV4LastTableProblem(nullptr, 0), 0);
  EXPECT_EQ(Problem(), "");
}

TEST_F(LastTableProblem, ArgumentsTheCatalogueDoesNotKnow) {
  unsigned short* table = nullptr;
  int size = 0, rank = -1;
  EXPECT_EQ(LoadSet(999), 0);
  EXPECT_EQ(Problem(), "set 999 is not in the catalogue");
  EXPECT_EQ(LoadSet(1), 0);  // generic: its callers load the national set
  EXPECT_EQ(Problem(), "set 1 (ASCII-PV) has no table file of its own");
  EXPECT_EQ(LoadTransTableFromFile("NOSUCH", &table, &size, &rank), 0);
  EXPECT_EQ(Problem(), "NOSUCH is not a catalogued table file");
}

TEST_F(LastTableProblem, ALongPathIsNamedByItsFirstDirectoriesAndCounted) {
  std::string path = "/no/a;;/no/b;/no/c";
  // Ten thousand, or as many as a Windows variable holds.
  const size_t more = zetv4test::ElementsThatFit(10000, 10, path.size());
  for (size_t i = 0; i < more; ++i) path += ";/no/" + std::to_string(i);
  ResetReferencePath();
  SetReffilesPath(path);
  EXPECT_EQ(LoadSet(5), 0);
  EXPECT_EQ(Problem(), "CPPAUS not found in ZETReffilesPath: /no/a;;/no/b;/no/c and " + std::to_string(more) +
                           " more directories");
}

TEST_F(LastTableProblem, CutAsSnprintfCutsAndKeptPerThread) {
  RemoveTable("CPPAUS");
  EXPECT_EQ(LoadSet(5), 0);
  const std::string whole = Problem();
  char text[8];
  std::memset(text, '#', sizeof text);
  EXPECT_EQ(ZETV4LastTableProblem(text, 7), static_cast<int>(whole.size()));
  EXPECT_STREQ(text, whole.substr(0, 6).c_str());
  EXPECT_EQ(text[7], '#');  // nothing past capacity
  text[0] = '#';
  EXPECT_EQ(ZETV4LastTableProblem(text, 0), static_cast<int>(whole.size()));
  EXPECT_EQ(text[0], '#');
  EXPECT_EQ(ZETV4LastTableProblem(text, 1), static_cast<int>(whole.size()));
  EXPECT_EQ(text[0], '\0');

  // Another thread's loads neither see nor change this thread's problem.
  int otherBefore = -1, otherAfter = -1;
  std::thread other([&] {
    otherBefore = ZETV4LastTableProblem(nullptr, 0);
    LoadSet(33);
    otherAfter = ZETV4LastTableProblem(nullptr, 0);
  });
  other.join();
  EXPECT_EQ(otherBefore, 0);
  EXPECT_EQ(otherAfter, 0);
  EXPECT_EQ(Problem(), whole);
}

}  // namespace
