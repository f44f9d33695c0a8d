// Output written behind the conversion: every byte arrives, in order,
// whether the output fits one buffer or spans many handed to the writing
// thread; a failing file is reported with its errno by a later Write or by
// Finish, never as success; stopping early neither hangs nor writes more.
#include <gtest/gtest.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "WriteBehind.h"

namespace {

std::vector<unsigned char> Pattern(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<unsigned char> bytes(size);
  for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(random());
  return bytes;
}

std::vector<unsigned char> ContentOf(FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::vector<unsigned char> content;
  unsigned char block[65536];
  for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) content.insert(content.end(), block, block + got);
  return content;
}

TEST(WriteBehind, WritesEveryByteInOrder) {
  const size_t buffer = v4conv::WriteBehind::kBufferBytes;
  // Within one buffer, exactly one, and many with pieces smaller and larger than a buffer.
  for (size_t total : {size_t{0}, size_t{1000}, buffer, 9 * buffer + 12345}) {
    const std::vector<unsigned char> bytes = Pattern(total, static_cast<unsigned>(total));
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
      v4conv::WriteBehind behind(file);
      std::mt19937 random(7);
      for (size_t at = 0; at < total;) {
        const size_t piece = std::min<size_t>(total - at, random() % 4 == 0 ? 3 * buffer / 2 : random() % 70000);
        ASSERT_TRUE(behind.Write(bytes.data() + at, piece));
        at += piece;
      }
      ASSERT_TRUE(behind.Finish());
    }
    EXPECT_TRUE(ContentOf(file) == bytes) << total << " bytes";
    std::fclose(file);
  }
}

// Whole buffers handed over without a copy keep their place among copied
// pieces, whether they are full, partly filled, first or last; the buffer
// given back is the caller's to fill.
TEST(WriteBehind, BuffersGivenKeepTheirPlaceAmongCopies) {
  const size_t buffer = v4conv::WriteBehind::kBufferBytes;
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    std::mt19937 random(seed);
    const std::vector<unsigned char> bytes = Pattern(12 * buffer + 777, seed);
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    size_t written = 0;
    {
      v4conv::WriteBehind behind(file);
      std::unique_ptr<unsigned char[]> mine(new unsigned char[buffer]);
      while (written < bytes.size()) {
        const size_t left = bytes.size() - written;
        if (random() % 2 == 0) {
          const size_t piece = std::min<size_t>(left, random() % 3 == 0 ? buffer : buffer / 2 + random() % (buffer / 2));
          std::copy(bytes.begin() + static_cast<long>(written), bytes.begin() + static_cast<long>(written + piece), mine.get());
          ASSERT_TRUE(behind.WriteBuffer(mine, piece));
          ASSERT_NE(mine, nullptr);
          std::fill(mine.get(), mine.get() + buffer, 0xEE);  // the given bytes are the writer's now
          written += piece;
        } else {
          const size_t piece = std::min<size_t>(left, random() % 90000);
          ASSERT_TRUE(behind.Write(bytes.data() + written, piece));
          written += piece;
        }
      }
      ASSERT_TRUE(behind.Finish());
    }
    EXPECT_TRUE(ContentOf(file) == bytes) << "seed " << seed;
    std::fclose(file);
  }
}

TEST(WriteBehind, AFailingFileIsReportedWithItsErrno) {
  FILE* file = std::fopen("/dev/full", "wb");
  if (file == nullptr) GTEST_SKIP() << "no /dev/full";
  std::setvbuf(file, nullptr, _IONBF, 0);
  const std::vector<unsigned char> bytes = Pattern(v4conv::WriteBehind::kBufferBytes / 3, 1);
  v4conv::WriteBehind behind(file);
  bool failed = false;
  for (int i = 0; i < 20 && !failed; ++i) failed = !behind.Write(bytes.data(), bytes.size());
  if (!failed) failed = !behind.Finish();
  EXPECT_TRUE(failed);
  EXPECT_EQ(errno, ENOSPC);
  std::fclose(file);
}

TEST(WriteBehind, StopsWithoutWritingTheRest) {
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const size_t buffer = v4conv::WriteBehind::kBufferBytes;
  const std::vector<unsigned char> bytes = Pattern(3 * buffer + 5, 2);
  {
    v4conv::WriteBehind behind(file);
    ASSERT_TRUE(behind.Write(bytes.data(), bytes.size()));
    behind.Stop();
  }
  // What was handed over may have been written; what was still held was not.
  EXPECT_LE(ContentOf(file).size(), 3 * buffer);
  std::fclose(file);
}

}  // namespace
