// Reading table files into forward and inverse tables.
#include <string>
#include <vector>

#include "TableFileFixture.h"
#include "ZETFoundation.h"

namespace {

// Beginning shared by the test files: the start marker and the two lines after it, which the
// reader skips. Text appended to it therefore starts at the first data line.
const char kStart[] = "*START CP*\nskipped 41 4141\nskipped\n";

// Expected entry of the table after the read.
struct Entry {
  // Place in the table: the code for a forward table, the UCS value for an inverse one.
  unsigned int index;
  // A forward case that expects 0x5F, or an inverse case that expects 0xFFFF, says the entry was
  // not written, since the tables are filled with that beforehand.
  unsigned int value;
};

// One file text and what reading it must leave behind. The entries are checked for failing reads
// as well, because data lines before the failing one stay stored.
struct ForwardCase {
  const char* what;
  std::string text;
  // Bounds both the codes and the number of data lines: with 2, the read succeeds after two data
  // lines even without an end marker.
  int size;
  int result;
  std::vector<Entry> entries;
};

// Each case goes through a real file: the text is written, found again by name, and read through
// the opened handle.
class TableFileReader : public TableFileTest {
 protected:
  // Opens the file just written as CPPAUS and runs read on it; the file is closed afterwards.
  template <class Read>
  int ReadWritten(const std::string& text, Read read) {
    WriteTableFile(root_.string(), "CPPAUS", text);
    unsigned int handle = 0;
    EXPECT_EQ(OpenTableFile("CPPAUS", &handle), 1);
    int result = read(&handle);
    // The read gets the address of the handle, so the handle is tested again here; 0 means there
    // is no open file.
    if (handle != 0) ZETFClose(handle);
    return result;
  }
};

TEST_F(TableFileReader, ForwardLinesAndMarkers) {
  // A std::string copy, because two character arrays cannot be joined with +.
  const std::string s = kStart;
  // Numbers are hexadecimal with or without a prefix, so code 100 is 256, the first one outside a
  // table of 256. The overflow cases use numbers whose low bits look valid: 10042 cut to 16 bits
  // would be 0x42, and 100000041 cut to 32 bits would be 0x41. With size 2, the lines for 1, 1 and
  // 0 end the read after the second, so code 0 stays unwritten. In the long lines, "41 1 #" and 73
  // signs make 79 characters, which puts " 42 7" just behind them.
  const std::vector<ForwardCase> cases = {
      {"header lines ignored, two lines after the marker skipped", "title\n41 1\n" + s + "42 0x2\n*END CP*\n", 256, 1,
       {{0x41, 0x5F}, {0x42, 0x2}}},
      {"text after the markers", "*START CP* v2\na\nb\n42 2\n*END CP* end\n43 3\n", 256, 1, {{0x42, 2}, {0x43, 0x5F}}},
      {"marker only at line start", " *START CP*\na\nb\n42 2\n*END CP*\n", 256, 0, {{0x42, 0x5F}}},
      {"end marker only at line start", s + "42 2\n *END CP*\n", 256, 0, {{0x42, 2}}},
      {"nothing between the markers", s + "*END CP*\n", 256, 1, {{0, 0x5F}}},
      {"prefixes, blanks, case, trailing text", s + "0x41 0X00e9\n\t 42   0xABCD  comment 99\n*END CP*\n", 256, 1,
       {{0x41, 0xE9}, {0x42, 0xABCD}}},
      {"a number ends at the first non-digit", s + "41 42,7\n43 44-5\n*END CP*\n", 256, 1,
       {{0x41, 0x42}, {0x43, 0x44}}},
      {"blank and comment lines are no data lines", s + "\n# 41 7\n   \n*41 7\n41 1\n*END CP*\n", 256, 1,
       {{0, 0x5F}, {0x41, 1}}},
      {"blank lines are not counted", s + "\n0 A\n\n1 B\n", 2, 1, {{0, 0xA}, {1, 0xB}}},
      {"a code without a value fails", s + "40 1\n41\n42 2\n*END CP*\n", 256, 0,
       {{0x40, 1}, {0x41, 0x5F}, {0x42, 0x5F}}},
      {"a value must follow blanks", s + "41,42\n*END CP*\n", 256, 0, {{0x41, 0x5F}}},
      {"a prefix without digits leaves no value", s + "0xZ 45\n*END CP*\n", 256, 0, {{0, 0x5F}}},
      {"a value of 0x10000 or more fails", s + "41 FFFF\nC1 10042\n43 3\n*END CP*\n", 256, 0,
       {{0x41, 0xFFFF}, {0xC1, 0x5F}, {0x43, 0x5F}}},
      {"leading zeros are no overflow", s + "000000000000041 00000000000000000042\n*END CP*\n", 256, 1, {{0x41, 0x42}}},
      {"a value wider than 32 bits fails", s + "40 1\n41 100000042\n*END CP*\n", 256, 0, {{0x40, 1}, {0x41, 0x5F}}},
      {"a code wider than 32 bits is not wrapped", s + "100000041 42\n*END CP*\n", 256, 0, {{0x41, 0x5F}}},
      {"a code beyond size fails at that line", s + "40 1\n100 2\n41 3\n*END CP*\n", 256, 0, {{0x40, 1}, {0x41, 0x5F}}},
      {"exactly size lines need no end marker", s + "0 A\n1 B\n", 2, 1, {{0, 0xA}, {1, 0xB}}},
      {"a repeated code counts twice", s + "1 A\n1 B\n0 C\n*END CP*\n", 2, 1, {{1, 0xB}, {0, 0x5F}}},
      {"the file ends before its end marker", s + "40 1\n41 2\n", 256, 0, {{0x40, 1}, {0x41, 2}}},
      {"the file ends within the skipped lines", "*START CP*\na\n", 256, 0, {}},
      {"no start marker", "40 1\n*END CP*\n", 256, 0, {{0x40, 0x5F}}},
      // The rest of a line beyond the buffer is part of that line, not a data line of its own.
      {"a long line is one line", s + "41 1 #" + std::string(73, '=') + " 42 7\n43 3\n*END CP*\n", 256, 1,
       {{0x41, 1}, {0x42, 0x5F}, {0x43, 3}}},
      {"a line of exactly 79 characters", s + "41 1 #" + std::string(73, '=') + "\n*END CP*\n", 256, 1,
       {{0x41, 1}, {0, 0x5F}}},
      {"a long last line", s + "41 1 #" + std::string(200, '=') + " 42 7", 256, 0, {{0x41, 1}, {0x42, 0x5F}}},
  };
  for (const ForwardCase& c : cases) {
    // A fresh table for each case, so nothing stored by an earlier case can satisfy this one.
    std::vector<unsigned short> table(256, 0x5F);
    int result = ReadWritten(c.text, [&](unsigned int* h) { return ReadTransTable(h, c.size, table.data()); });
    EXPECT_EQ(result, c.result) << c.what;
    for (const Entry& e : c.entries) EXPECT_EQ(table[e.index], e.value) << c.what << " at " << e.index;
  }
}

// A handle of 0 and a size of 0 are both refused with result 0, for forward and inverse reads
// alike.
TEST_F(TableFileReader, RefusesNoFileAndNoSize) {
  std::vector<unsigned short> forward(256, 0x5F);
  std::vector<unsigned char> inverse(2 * 65536, 0xFF);
  unsigned int none = 0;
  EXPECT_EQ(ReadTransTable(&none, 256, forward.data()), 0);
  EXPECT_EQ(ReadTransTableInvers(&none, 256, inverse.data()), 0);
  // The text itself is valid, which leaves the size of 0 as the reason for the refusal.
  const std::string text = std::string(kStart) + "41 41\n*END CP*\n";
  EXPECT_EQ(ReadWritten(text, [&](unsigned int* h) { return ReadTransTable(h, 0, forward.data()); }), 0);
  EXPECT_EQ(ReadWritten(text, [&](unsigned int* h) { return ReadTransTableInvers(h, 0, inverse.data()); }), 0);
  EXPECT_EQ(forward[0x41], 0x5F);
}

struct InverseCase {
  const char* what;
  std::string lines;
  // Limits the data lines only, not the values: with a count of 1, a line for value 0x41 is still
  // stored.
  int count;
  int result;
  std::vector<Entry> entries;  // value: the two bytes as lead * 256 + trail
};

// The inverse table is indexed by the second number of a line and holds the first as two bytes,
// lead byte first. "8140 3000" puts 0x81 at byte 0x6000 and 0x40 at byte 0x6001.
TEST_F(TableFileReader, InverseLines) {
  const std::vector<InverseCase> cases = {
      {"double- and single-byte codes", "8140 3000\n41 41\n", 65536, 1, {{0x3000, 0x8140}, {0x41, 0x0041}}},
      {"only the code's low 16 bits", "12345 3001\n", 65536, 1, {{0x3001, 0x2345}}},
      {"a later line for a value wins", "41 41\n5C 41\n", 65536, 1, {{0x41, 0x005C}}},
      {"a value of 0x10000 fails", "41 41\n42 10000\n43 43\n", 65536, 0, {{0x41, 0x41}, {0x43, 0xFFFF}}},
      {"a code wider than 32 bits fails", "100000041 41\n", 65536, 0, {{0x41, 0xFFFF}}},
      {"count lines and no more", "41 41\n42 42\n", 1, 1, {{0x41, 0x41}, {0x42, 0xFFFF}}},
      {"comment lines are not counted", "# 41 41\n42 42\n", 1, 1, {{0x41, 0xFFFF}, {0x42, 0x42}}},
      {"a code without a value fails", "41\n42 42\n", 65536, 0, {{0x41, 0xFFFF}, {0x42, 0xFFFF}}},
  };
  for (const InverseCase& c : cases) {
    // An unwritten pair of 0xFF bytes reads as 0xFFFF in the comparison below.
    std::vector<unsigned char> table(2 * 65536, 0xFF);
    const std::string text = std::string(kStart) + c.lines + "*END CP*\n";
    int result = ReadWritten(text, [&](unsigned int* h) { return ReadTransTableInvers(h, c.count, table.data()); });
    EXPECT_EQ(result, c.result) << c.what;
    for (const Entry& e : c.entries) {
      EXPECT_EQ(table[2 * e.index] * 256u + table[2 * e.index + 1], e.value) << c.what << " at " << e.index;
    }
  }
  std::vector<unsigned char> table(2 * 65536, 0xFF);
  // One line is fewer than the count of 256 and no end marker follows, so the read must fail.
  const std::string truncated = std::string(kStart) + "41 41\n";
  EXPECT_EQ(ReadWritten(truncated, [&](unsigned int* h) { return ReadTransTableInvers(h, 256, table.data()); }), 0);
}

TEST_F(TableFileReader, LinesComeInLineOrder) {
  ZETV4CSTableLine lines[256];
  int count = -1;
  const std::string text = std::string(kStart) + "5C A5\n7E 203E\n5C A5\n*END CP*\n";
  ASSERT_EQ(ReadWritten(text, [&](unsigned int* h) { return ReadTableLines(h, 256, lines, &count); }), 1);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(lines[1].ucs, 0x203E);
  EXPECT_EQ(lines[1].code, 0x7E);
  EXPECT_EQ(lines[2].code, 0x5C);
}

}  // namespace
