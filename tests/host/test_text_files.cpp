// Text files through the foundation stand-in: real files in a temporary
// directory, paths with Windows separators, end of file and long lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostTestSupport.h"
#include "ZETFoundation.h"
#include "ZETHostControl.h"

namespace {

// Windows-style path of a file: every "/" written as "\".
std::string WithBackslashes(std::string path) {
  // Works on the by-value copy, so the caller keeps the original path.
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// Returns the status of ZETFOpen: 0 on success, negative on failure, when handle is set to 0. The
// name object lives only for this call, so an open file must not depend on it.
long Open(const std::string& path, unsigned int& handle, const char* mode = "r") {
  ZETUnicodeString name(path.c_str());
  return ZETFOpen(&name, mode, &handle);
}

// Every piece ZETFGets hands out until it reports the end.
std::vector<std::string> ReadAll(unsigned int handle, int size) {
  std::vector<std::string> pieces;
  // The size includes the terminating zero, so a piece holds at most size - 1 characters.
  std::vector<char> buffer(static_cast<size_t>(size));
  while (ZETFGets(buffer.data(), size, handle) != nullptr) pieces.emplace_back(buffer.data());
  // After at least one piece the buffer would still hold that text if the last ZETFGets had not
  // cleared it.
  EXPECT_STREQ(buffer.data(), "") << "the buffer is emptied at end of file";
  return pieces;
}

TEST(TextFiles, ReadsLinesUntilEndOfFileThroughABackslashPath) {
  TemporaryDirectory dir;
  // The last line has no newline; it must still come out as a piece of its own, without one added.
  std::string path = dir.Write("NLS/codepage/CPTEST.codepage", "*START CP*\n0x41 0x0041\n*END CP*");
  unsigned int handle = 99;
  ASSERT_EQ(Open(WithBackslashes(path), handle), 0);
  EXPECT_GT(handle, 0u);
  // The count covers the whole process, so this relies on earlier tests having closed their files.
  EXPECT_EQ(zethost::OpenFileCount(), 1);
  EXPECT_EQ(ReadAll(handle, 80), (std::vector<std::string>{"*START CP*\n", "0x41 0x0041\n", "*END CP*"}));
  // Reading past the end keeps answering null.
  char buffer[80] = "x";
  EXPECT_EQ(ZETFGets(buffer, 80, handle), nullptr);
  EXPECT_EQ(ZETFClose(handle), 0);
  EXPECT_EQ(zethost::OpenFileCount(), 0);
}

TEST(TextFiles, LongLinesComeInPiecesOfSizeMinusOne) {
  TemporaryDirectory dir;
  std::string line(200, 'a');
  // Index 79 is the first character of the second piece, as an 80-byte buffer takes indexes 0 to
  // 78. The odd letter there exposes a character lost or repeated at the seam.
  line[79] = 'b';
  std::string path = dir.Write("long.txt", line + "\nend\n");
  unsigned int handle = 0;
  ASSERT_EQ(Open(path, handle), 0);
  std::vector<std::string> pieces = ReadAll(handle, 80);
  ZETFClose(handle);
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0], line.substr(0, 79));
  EXPECT_EQ(pieces[1], line.substr(79, 79));
  // 200 - 158 leaves 42 characters, and the newline still fits behind them, so it does not become
  // a piece of its own.
  EXPECT_EQ(pieces[2], line.substr(158) + "\n");
  EXPECT_EQ(pieces[3], "end\n");
}

TEST(TextFiles, HandlesAreSmallAndReused) {
  TemporaryDirectory dir;
  std::string path = dir.Write("a.txt", "a\n");
  unsigned int first = 0, second = 0, third = 0;
  ASSERT_EQ(Open(path, first), 0);
  ASSERT_EQ(Open(path, second), 0);
  EXPECT_NE(first, second);
  // Handles start above 0, so two different ones no greater than 2 must be 1 and 2. This holds
  // only while no other file is open.
  EXPECT_LE(second, 2u);
  ZETFClose(first);
  ASSERT_EQ(Open(path, third), 0);
  // The freed number is given out again although the second file is still open.
  EXPECT_EQ(third, first);
  ZETFClose(second);
  ZETFClose(third);
  EXPECT_EQ(zethost::OpenFileCount(), 0);
}

TEST(TextFiles, OpenFailuresAreNegativeAndLeaveNoHandle) {
  TemporaryDirectory dir;
  std::string file = dir.Write("present.txt", "x\n");
  struct Case {
    std::string path;
    const char* mode;
  } cases[] = {
      {dir.path() + "/missing.txt", "r"},
      {dir.path(), "r"},  // a directory is not a text file
      {"", "r"},
      {file, "w"},  // only reading is offered
      {file, "rb"},
  };
  for (const Case& c : cases) {
    // Starts at a nonzero value, so the check for 0 proves that a failed open writes the handle.
    unsigned int handle = 7;
    EXPECT_LT(Open(c.path, handle, c.mode), 0) << c.path << " " << c.mode;
    EXPECT_EQ(handle, 0u) << c.path;
  }
  unsigned int handle = 7;
  EXPECT_LT(ZETFOpen(nullptr, "r", &handle), 0);
  // A name with a surrogate unit names no file; it does not open the file
  // whose name has U+FFFD in its place.
  const std::string replaced = dir.Write("bad\xEF\xBF\xBD.txt", "x\n");
  std::u16string units = zethost::Utf8ToUcs2(replaced);
  // ".txt" takes the last four units, so the fifth from the end is the U+FFFD, which came from
  // three UTF-8 bytes but is one unit. It becomes a lone high surrogate.
  units[units.size() - 5] = 0xD800;
  ZETUnicodeString surrogate;
  // The cast only changes the type: char16_t and unsigned short are distinct types, here of the
  // same width. A result of 1 means that the string was built.
  ASSERT_EQ(surrogate.BuildFromUCChar(reinterpret_cast<const unsigned short*>(units.data()), static_cast<int>(units.size())), 1);
  EXPECT_EQ(ZETFOpen(&surrogate, "r", &handle), -1);
  EXPECT_EQ(handle, 0u);
  EXPECT_EQ(zethost::OpenFileCount(), 0);
}

TEST(TextFiles, NamesWithNonAsciiCharactersAreUtf8OnDisk) {
  TemporaryDirectory dir;
  std::string path = dir.Write("caf\xC3\xA9.txt", "ok\n");  // café.txt
  // The name goes in as 16-bit units, not as narrow text as in Open, and its separators are turned
  // into backslashes too.
  std::u16string units = zethost::Utf8ToUcs2(WithBackslashes(path));
  ZETUnicodeString name;
  ASSERT_EQ(name.BuildFromUCChar(reinterpret_cast<const unsigned short*>(units.data()),
                                 static_cast<int>(units.size())),
            1);
  unsigned int handle = 0;
  ASSERT_EQ(ZETFOpen(&name, "r", &handle), 0);
  EXPECT_EQ(ReadAll(handle, 80), std::vector<std::string>{"ok\n"});
  ZETFClose(handle);
}

TEST(TextFiles, BadHandlesReadNothingAndDoNotClose) {
  char buffer[80] = "stale";
  // 0 is not a handle, 1 is the first number that would be given out but nothing is open here, and
  // 12345 lies far beyond those in use.
  for (unsigned int handle : {0u, 1u, 12345u}) {
    EXPECT_EQ(ZETFGets(buffer, 80, handle), nullptr);
    EXPECT_STREQ(buffer, "");
    EXPECT_NE(ZETFClose(handle), 0);
  }
  TemporaryDirectory dir;
  unsigned int handle = 0;
  ASSERT_EQ(Open(dir.Write("x.txt", "x\n"), handle), 0);
  EXPECT_EQ(ZETFClose(handle), 0);
  EXPECT_NE(ZETFClose(handle), 0) << "a second close of the same handle";
  // A closed handle behaves like one that was never opened.
  EXPECT_EQ(ZETFGets(buffer, 80, handle), nullptr);
}

TEST(Environment, ReadsTheProcessEnvironment) {
  {
    // Backslashes and the semicolon must come back unchanged: separators are translated when a
    // file is opened, not when a variable is read.
    hosttest::ScopedEnv set("ZETHOST_TEST_VARIABLE", std::string("C:\\ref;D:\\ref"));
    ASSERT_NE(ZETGetEnv("ZETHOST_TEST_VARIABLE"), nullptr);
    EXPECT_STREQ(ZETGetEnv("ZETHOST_TEST_VARIABLE"), "C:\\ref;D:\\ref");
  }
  // The block's end removed the variable, and an unset one answers null, not an empty string.
  EXPECT_EQ(ZETGetEnv("ZETHOST_TEST_VARIABLE"), nullptr);
  EXPECT_EQ(ZETGetEnv(nullptr), nullptr);
}

}  // namespace
