// Malformed code-page table files: every reader gives its documented result,
// keeps what it stored before a failure, writes nothing outside the table it
// was given and closes nothing it does not own; a load from such a file
// leaves no cache slot and no open file behind.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ZETHostControl.h"
#include "tables/TableFileFixture.h"

namespace {

const char kHeader[] = "table\n*START CP*\nCODE UCS2\n----\n";
const char kEnd[] = "*END CP*\n";

std::string Data(const std::string& lines) { return kHeader + lines + kEnd; }

struct MalformedFile {
  const char* name;
  std::string text;
  int forwardSize;  // entries of the forward table read into
  int forwardResult;
  std::map<unsigned, unsigned short> forwardEntries;  // all other entries keep 0x005F
  int inverseResult;                                  // read with count 65536
  std::map<unsigned, unsigned short> inverseEntries;  // UCS-2 value to its two bytes; others stay 0xFFFF
};

std::string Repeat(char c, size_t n) { return std::string(n, c); }

std::string AllByteValues() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

const MalformedFile kMalformedFiles[] = {
    {"NoStartMarker", std::string("0x41 0x42\n") + kEnd, 256, 0, {}, 0, {}},
    {"StartMarkerAfterBlank", std::string(" *START CP*\nx\ny\n0x41 0x42\n") + kEnd, 256, 0, {}, 0, {}},
    {"NoEndMarker", std::string(kHeader) + "0x41 0x42\n", 256, 0, {{0x41, 0x42}}, 0, {{0x42, 0x0041}}},
    {"EmptyFile", "", 256, 0, {}, 0, {}},
    {"EndsRightAfterStartMarker", "*START CP*", 256, 0, {}, 0, {}},
    {"EndsInSkippedLines", "*START CP*\nCODE UCS2\n", 256, 0, {}, 0, {}},
    {"EndMarkerOnly", kEnd, 256, 0, {}, 0, {}},
    {"BinaryWithoutMarkers", AllByteValues() + AllByteValues(), 256, 0, {}, 0, {}},
    // A line that does not start with a number is no data line; a code without a value fails the read.
    {"BinaryDataLine", Data("\x01\x02\xFE\xFF\x80\x7F\n"), 256, 1, {}, 1, {}},
    {"NulInsideDataLine", Data(std::string("0x41\0 0x42\n", 11)), 256, 0, {}, 0, {}},
    {"CarriageReturnLineEnds", "*START CP*\r\nx\r\ny\r\n0x41 0x42\r\n*END CP*\r\n", 256, 1, {{0x41, 0x42}}, 1,
     {{0x42, 0x0041}}},
    // Only the first 79 characters of a line count; the rest of a longer line is dropped.
    {"LongLineBeforeStartMarker", "#" + Repeat('=', 300) + "\n" + Data("0x41 0x42\n"), 256, 1, {{0x41, 0x42}}, 1,
     {{0x42, 0x0041}}},
    {"StartMarkerPastColumn79", "#" + Repeat('=', 78) + "*START CP*\nCODE UCS2\n----\n0x41 0x42\n" + kEnd, 256, 0,
     {}, 0, {}},
    {"LongDataLine", Data("0x41 0x42 #" + Repeat('=', 100) + " 0x43 0x44\n"), 256, 1, {{0x41, 0x42}}, 1,
     {{0x42, 0x0041}}},
    {"NumbersPastColumn79", Data(Repeat(' ', 79) + "41 42\n"), 256, 1, {}, 1, {}},
    {"LongLastLine", std::string(kHeader) + "0x41 0x42 #" + Repeat('=', 200), 256, 0, {{0x41, 0x42}}, 0,
     {{0x42, 0x0041}}},
    // A forward code that does not fit the table fails the read at that line.
    {"CodeOutOfRange", Data("0x41 0x42\n0x100 0x43\n0x44 0x45\n"), 256, 0, {{0x41, 0x42}}, 1,
     {{0x42, 0x0041}, {0x43, 0x0100}, {0x45, 0x0044}}},
    // Only the inverse code's low 16 bits count: 0xFFFFFFFF writes "no code".
    {"CodeWithAllBitsSet", Data("0xFFFFFFFF 0x41\n"), 256, 0, {}, 1, {}},
    {"CodeWiderThan32Bits", Data("0x100000041 0x42\n"), 256, 0, {}, 0, {}},
    // A value of 0x10000 or more fails either read; it is never cut to 16 bits.
    {"ValueIs0x10000", Data("0x41 0x10000\n"), 256, 0, {}, 0, {}},
    {"ValueAbove0x10000", Data("0xC1 0x10042\n"), 256, 0, {}, 0, {}},
    {"ValueWithAllBitsSet", Data("0x41 0xFFFFFFFF\n"), 256, 0, {}, 0, {}},
    {"ValueWiderThan32Bits", Data("0x41 0x1FFFFFFFF\n"), 256, 0, {}, 0, {}},
    {"PrefixWithoutDigits", Data("0x 0x42\n"), 256, 0, {}, 0, {}},
    {"CommentAndBlankLinesAreNoData", Data("# 0x41 0x42\n\n  \t\n0x43 0x44\n"), 256, 1, {{0x43, 0x44}}, 1,
     {{0x44, 0x0043}}},
    {"ExactlySizeLinesWithoutEndMarker", std::string(kHeader) + "0x00 0x41\n", 1, 1, {{0x00, 0x41}}, 0,
     {{0x41, 0x0000}}},
    {"CodeBeyondDoubleByteTable", Data("0x8140 0x3000\n0x10000 0x41\n"), 65536, 0, {{0x8140, 0x3000}}, 1,
     {{0x3000, 0x8140}, {0x41, 0x0000}}},
    {"DoubleByteCodesInSmallTable", Data("0x8140 0x3000\n"), 256, 0, {}, 1, {{0x3000, 0x8140}}},
};

// Test names and failure messages show the case by its name.
void PrintTo(const MalformedFile& c, std::ostream* os) { *os << c.name; }

class MalformedTableFile : public TableFileTest, public ::testing::WithParamInterface<MalformedFile> {
 protected:
  static constexpr int kGuardEntries = 64;
  static constexpr unsigned short kGuard = 0xBEEF;
};

TEST_P(MalformedTableFile, ReadersGiveTheirResultWithinTheTable) {
  const MalformedFile& file = GetParam();
  WriteTableFile(root_.string(), "CPPAUS", file.text);

  std::vector<unsigned short> forward(file.forwardSize + kGuardEntries, kGuard);
  std::fill(forward.begin(), forward.begin() + file.forwardSize, 0x005F);
  unsigned int handle = 0;
  ASSERT_EQ(OpenTableFile("CPPAUS", &handle), 1);
  EXPECT_EQ(ReadTransTable(&handle, file.forwardSize, forward.data()), file.forwardResult);
  ZETFClose(handle);
  for (int code = 0; code < file.forwardSize; ++code) {
    auto expected = file.forwardEntries.find(code);
    EXPECT_EQ(forward[code], expected == file.forwardEntries.end() ? 0x005F : expected->second) << "code " << code;
  }
  for (int i = 0; i < kGuardEntries; ++i) EXPECT_EQ(forward[file.forwardSize + i], kGuard);

  std::vector<unsigned char> inverse(2 * ZETV4CS_INVERSE_ENTRIES + kGuardEntries, 0xFF);
  handle = 0;
  ASSERT_EQ(OpenTableFile("CPPAUS", &handle), 1);
  EXPECT_EQ(ReadTransTableInvers(&handle, ZETV4CS_INVERSE_ENTRIES, inverse.data()), file.inverseResult);
  ZETFClose(handle);
  for (unsigned ucs = 0; ucs < ZETV4CS_INVERSE_ENTRIES; ++ucs) {
    auto expected = file.inverseEntries.find(ucs);
    const unsigned bytes = expected == file.inverseEntries.end() ? 0xFFFF : expected->second;
    EXPECT_EQ(inverse[2 * ucs] * 256u + inverse[2 * ucs + 1], bytes) << "UCS-2 value " << ucs;
  }
  EXPECT_EQ(zethost::OpenFileCount(), 0);
}

// Set 5 reads CPPAUS as a 256-entry table: a read that fails leaves no slot
// and no file open, and the field conversion reports it with a blank field.
class MalformedTableFileLoad : public MalformedTableFile {};

TEST_P(MalformedTableFileLoad, KeepsATableOnlyWhenTheReadSucceeds) {
  const MalformedFile& file = GetParam();
  WriteTableFile(root_.string(), "CPPAUS", file.text);

  unsigned short* table = nullptr;
  int size = 0;
  int rank = 0;
  EXPECT_EQ(LoadTransTable(5, &table, &size, &rank), file.forwardResult);
  EXPECT_EQ(ZETV4CSTransTableCacheState.count, file.forwardResult);
  EXPECT_EQ(table == nullptr, file.forwardResult == 0);
  EXPECT_EQ(zethost::OpenFileCount(), 0);
}

std::string CaseName(const ::testing::TestParamInfo<MalformedFile>& info) { return info.param.name; }

std::vector<MalformedFile> FilesOfSingleByteTables() {
  std::vector<MalformedFile> files;
  for (const MalformedFile& file : kMalformedFiles)
    if (file.forwardSize == 256) files.push_back(file);
  return files;
}

INSTANTIATE_TEST_SUITE_P(Hostile, MalformedTableFile, ::testing::ValuesIn(kMalformedFiles), CaseName);
INSTANTIATE_TEST_SUITE_P(Hostile, MalformedTableFileLoad, ::testing::ValuesIn(FilesOfSingleByteTables()), CaseName);

}  // namespace
