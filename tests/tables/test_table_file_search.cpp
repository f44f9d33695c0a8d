// Finding a table file along ZETReffilesPath.
#include <string>
#include <vector>

#include "TableFileFixture.h"
#include "ZETFoundation.h"
#include "support/Environment.h"

namespace {

class TableFileSearch : public TableFileTest {
 protected:
  // Writes a file whose code 0x41 maps to mark, so a read tells which file was found.
  static void WriteMarked(const std::string& dir, const std::string& kind, unsigned int mark) {
    WriteTableFile(dir, "CPPAUS", TableFileText({{0x41, mark}}), kind);
  }

  // The mark of the file found for CPPAUS, 0 when none was found.
  static unsigned int FoundMark() {
    unsigned int handle = 0;
    if (!OpenTableFile("CPPAUS", &handle)) {
      EXPECT_EQ(handle, 0u);
      return 0;
    }
    std::vector<unsigned short> table(256, 0x5F);
    EXPECT_EQ(ReadTransTable(&handle, 256, table.data()), 1);
    ZETFClose(handle);
    return table[0x41];
  }
};

TEST_F(TableFileSearch, CodepageBeforeFontcodeAndEarlierDirectoryFirst) {
  std::string a = Dir("a"), b = Dir("b");
  WriteMarked(a, "fontcode", 0xA2);
  WriteMarked(b, "codepage", 0xB1);
  WriteMarked(b, "fontcode", 0xB2);

  SetReffilesPath(b + ";" + a);
  EXPECT_EQ(FoundMark(), 0xB1u);  // .codepage hides .fontcode in the same directory
  ResetReferencePath();
  SetReffilesPath(a + ";" + b);
  EXPECT_EQ(FoundMark(), 0xA2u);  // the first directory holding either form wins
  ResetReferencePath();
  SetReffilesPath(Dir("empty") + ";" + b);
  EXPECT_EQ(FoundMark(), 0xB1u);
}

TEST_F(TableFileSearch, EmptyElementsAreSkipped) {
  std::string a = Dir("a"), none = Dir("none");
  WriteMarked(a, "codepage", 0xA1);
  const std::vector<std::string> paths = {";" + a, none + ";;" + a, a + ";", ";;" + none + ";" + a + ";;",
                                          a + "\\"};
  for (const std::string& path : paths) {
    ResetReferencePath();
    SetReffilesPath(path);
    EXPECT_EQ(FoundMark(), 0xA1u) << path;
  }
  for (const std::string& path : {std::string(), std::string(";"), std::string(";;;"), none}) {
    ResetReferencePath();
    SetReffilesPath(path);
    EXPECT_EQ(FoundMark(), 0u) << "'" << path << "'";
  }
  EXPECT_EQ(zethost::OpenFileCount(), 0);
}

TEST_F(TableFileSearch, PathIsTakenOnceFoundAndAskedAgainWhileUnset) {
  std::string a = Dir("a"), b = Dir("b");
  WriteMarked(a, "codepage", 0xA1);
  WriteMarked(b, "codepage", 0xB1);

  zetv4test::UnsetVariable("ZETReffilesPath");
  EXPECT_EQ(FoundMark(), 0u);
  EXPECT_FALSE(ZETV4CSReferencePathState.found);
  SetReffilesPath(a);  // unset so far: the next search asks again
  EXPECT_EQ(FoundMark(), 0xA1u);
  SetReffilesPath(b);  // found once: later changes are not seen
  EXPECT_EQ(FoundMark(), 0xA1u);
  zetv4test::UnsetVariable("ZETReffilesPath");
  EXPECT_EQ(FoundMark(), 0xA1u);
}

TEST_F(TableFileSearch, LongPathIsStoredWhole) {
  std::string a = Dir("a");
  WriteMarked(a, "codepage", 0xA1);
  std::string path;
  while (path.size() < 3000) path += root_.string() + "/missing-directory-with-a-long-name;";
  path += a;
  SetReffilesPath(path);
  EXPECT_EQ(FoundMark(), 0xA1u);
  EXPECT_EQ(std::string(ZETV4CSReferencePathState.value), path);
}

TEST_F(TableFileSearch, HandleIsClosedBeforeAndAfterASearch) {
  WriteMarked(root_.string(), "codepage", 0xA1);
  unsigned int handle = 0;
  ASSERT_EQ(OpenTableFile("CPPAUS", &handle), 1);
  EXPECT_NE(handle, 0u);
  ASSERT_EQ(OpenTableFile("CPPAUS", &handle), 1);  // the open file is closed first
  EXPECT_EQ(zethost::OpenFileCount(), 1);
  EXPECT_EQ(OpenTableFile("CPPAUK", &handle), 0);
  EXPECT_EQ(handle, 0u);
  EXPECT_EQ(zethost::OpenFileCount(), 0);

  unsigned int untouched = 77;
  EXPECT_EQ(OpenTableFile(nullptr, &untouched), 0);
  EXPECT_EQ(untouched, 77u);
}

}  // namespace
