// Telling why a table file is missing or refused: not found, unreadable,
// or the line and the reason the readers refused it; and the names the
// search tries, in its order.
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

#include "TableFileFixture.h"
#include "support/SkippedPart.h"
#include "support/TableFileReading.h"

namespace {

using TableFileDiagnosis = TableFileTest;

// A file text read as a table of size entries, with the problem and line expected. Lines count
// from 1, and 0 means that no line is named.
struct RefusedCase {
  const char* what;
  std::string text;
  int size;
  int problem;
  int line;
};

// Lines 1 to 4 are the title, the start marker and the two skipped lines.
const char kHead[] = "code page table\n*START CP*\nCODE UCS2\n----\n";

TEST_F(TableFileDiagnosis, ReadableFilesRefusedAtALine) {
  const std::string h = kHead;
  const std::vector<RefusedCase> cases = {
      {"whole", h + "# comment\n41 41\n*END CP*\n", 256, ZETV4CS_TABLE_FILE_READ, 0},
      {"no start marker", "41 41\n*END CP*\n", 256, ZETV4CS_TABLE_FILE_NO_START_MARKER, 0},
      {"truncated", h + "41 41\n42 42\n", 256, ZETV4CS_TABLE_FILE_TRUNCATED, 6},
      {"code without a value", h + "41 41\n\n42\n43 43\n*END CP*\n", 256, ZETV4CS_TABLE_FILE_NO_VALUE, 7},
      {"value beyond UCS-2", h + "C1 10042\n*END CP*\n", 256, ZETV4CS_TABLE_FILE_VALUE_TOO_LARGE, 5},
      {"code beyond the table", h + "41 41\n100 41\n*END CP*\n", 256, ZETV4CS_TABLE_FILE_CODE_TOO_LARGE, 6},
      {"double-byte code in a double-byte table", h + "100 41\n*END CP*\n", 65536, ZETV4CS_TABLE_FILE_READ, 0},
      {"number wider than 32 bits", h + "100000041 41\n*END CP*\n", 256, ZETV4CS_TABLE_FILE_NUMBER_TOO_WIDE, 5},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTableFile(root_.string(), "CPPAUS", c.text);
    ZETV4CSTableFileDiagnosis diagnosis{-1, -1, -2, 7};
    EXPECT_EQ(DiagnoseTableFile("CPPAUS", c.size, &diagnosis), c.problem == ZETV4CS_TABLE_FILE_READ ? 1 : 0);
    EXPECT_EQ(diagnosis.problem, c.problem) << DescribeTableFileProblem(diagnosis.problem);
    EXPECT_EQ(diagnosis.line, c.line);
    EXPECT_EQ(diagnosis.candidate, 0);
    // The loaders take and refuse exactly the files the diagnosis does.
    std::vector<unsigned short> table(c.size, 0x5F);
    EXPECT_EQ(ReadTransTableFile("CPPAUS", c.size, table.data()), c.problem == ZETV4CS_TABLE_FILE_READ ? 1 : 0);
  }
}

TEST_F(TableFileDiagnosis, UnreadableIsNotNotFound) {
  ZETV4CSTableFileDiagnosis diagnosis{};
  EXPECT_EQ(DiagnoseTableFile("CPPAUS", 256, &diagnosis), 0);
  EXPECT_EQ(diagnosis.problem, ZETV4CS_TABLE_FILE_NOT_FOUND);
  EXPECT_EQ(diagnosis.candidate, -1);

  // A directory where the file should be: the first candidate exists but does not open.
  std::filesystem::create_directories(root_ / "NLS" / "codepage" / "CPPAUS.codepage");
  EXPECT_EQ(DiagnoseTableFile("CPPAUS", 256, &diagnosis), 0);
  EXPECT_EQ(diagnosis.problem, ZETV4CS_TABLE_FILE_UNREADABLE);
  EXPECT_EQ(diagnosis.candidate, 0);

  // A later candidate that opens is the one the loaders read.
  WriteTableFile(root_.string(), "CPPAUS", TableFileText({{0x41, 0x41}}), "fontcode");
  EXPECT_EQ(DiagnoseTableFile("CPPAUS", 256, &diagnosis), 1);
  EXPECT_EQ(diagnosis.problem, ZETV4CS_TABLE_FILE_READ);
  EXPECT_EQ(diagnosis.candidate, 1);

#ifdef _WIN32
  zetv4test::NoteSkippedPart("an unreadable table file", zetv4test::kNoModeBits);
#else
  if (geteuid() != 0) {
    const std::string locked = Dir("locked");
    WriteTableFile(locked, "CPPAUK", TableFileText({{0x41, 0x41}}));
    chmod((std::filesystem::path(locked) / "NLS" / "codepage" / "CPPAUK.codepage").c_str(), 0);
    ResetReferencePath();
    SetReffilesPath(locked);
    EXPECT_EQ(DiagnoseTableFile("CPPAUK", 256, &diagnosis), 0);
    EXPECT_EQ(diagnosis.problem, ZETV4CS_TABLE_FILE_UNREADABLE);
  }
#endif
  EXPECT_EQ(DiagnoseTableFile(nullptr, 256, &diagnosis), 0);
  EXPECT_EQ(DiagnoseTableFile("CPPAUS", 256, nullptr), 0);
}

// Returning false asks for the next candidate; context is the caller's vector of names.
bool Collect(const char* candidate, void* context) {
  static_cast<std::vector<std::string>*>(context)->push_back(candidate);
  return false;
}

// Records the name before deciding, so the candidate it stops at is in the list too.
bool StopAtSecond(const char* candidate, void* context) {
  auto* names = static_cast<std::vector<std::string>*>(context);
  names->push_back(candidate);
  return names->size() == 2;
}

TEST_F(TableFileDiagnosis, CandidateNamesInSearchOrder) {
  ResetReferencePath();
  // Empty elements give no candidates and the trailing backslash of /b is not doubled, which
  // leaves two directories with two names each, four in all.
  SetReffilesPath(";/a;;/b\\;");
  std::vector<std::string> names;
  EXPECT_EQ(ListTableFileCandidates("CPIA932", Collect, &names), 4);
  const std::vector<std::string> expected = {
      "/a\\NLS\\codepage\\CPIA932.codepage", "/a\\NLS\\fontcode\\CPIA932.fontcode",
      "/b\\NLS\\codepage\\CPIA932.codepage", "/b\\NLS\\fontcode\\CPIA932.fontcode"};
  EXPECT_EQ(names, expected);
  // StopAtSecond goes by the size of the vector, so with the four names still in it the size would
  // start at 5 and never equal 2.
  names.clear();
  // The count takes in the candidate at which the callback stopped.
  EXPECT_EQ(ListTableFileCandidates("CPIA932", StopAtSecond, &names), 2);
  EXPECT_EQ(ListTableFileCandidates(nullptr, Collect, &names), 0);
  EXPECT_EQ(ListTableFileCandidates("CPIA932", nullptr, nullptr), 0);
}

// Walks the problem codes as a consecutive range, so a code added after the last one named here
// needs the loop's bound moved.
TEST_F(TableFileDiagnosis, EveryProblemIsDescribed) {
  for (int problem = ZETV4CS_TABLE_FILE_READ; problem <= ZETV4CS_TABLE_FILE_VALUE_TOO_LARGE; ++problem) {
    EXPECT_STRNE(DescribeTableFileProblem(problem), "unknown problem") << problem;
  }
}

}  // namespace
