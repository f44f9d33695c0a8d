// The conversion context as cvtoolu hands it out, byte by byte, and the
// copies that cvtoolu and macupdt make through crccop.
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "ContextTestSupport.h"

namespace {

// The documented layout: offset, width and value of each field.
struct Field {
  int offset, width;
  int32_t value;
};

std::vector<unsigned char> Encode(const std::vector<Field>& fields) {
  std::vector<unsigned char> bytes(55, 0xEE);
  for (const Field& field : fields) {
    if (field.width == 4)
      memcpy(&bytes[field.offset], &field.value, 4);  // host byte order
    else
      bytes[field.offset] = static_cast<unsigned char>(field.value);
  }
  return bytes;
}

// The context bytes between guard bytes, which must stay as they are.
std::vector<unsigned char> HandedOut() {
  std::vector<unsigned char> buffer(55 + 8, 0xA5);
  EXPECT_EQ(cvtoolu(buffer.data() + 4), 0);
  EXPECT_TRUE(std::all_of(buffer.begin(), buffer.begin() + 4, [](unsigned char b) { return b == 0xA5; }));
  EXPECT_TRUE(std::all_of(buffer.end() - 4, buffer.end(), [](unsigned char b) { return b == 0xA5; }));
  return std::vector<unsigned char>(buffer.begin() + 4, buffer.end() - 4);
}

TEST_F(ContextTest, AtLoad) {
  const std::vector<Field> fields = {{0, 4, 100}, {4, 4, 0},     {8, 4, 60},  {12, 4, 2},  {16, 4, 2}, {20, 4, 60},
                                     {24, 4, 2},  {28, 4, 2},    {32, 4, -1}, {36, 4, -1}, {40, 4, 0}, {44, 4, 0},
                                     {48, 4, 0},  {52, 1, 0xFF}, {53, 1, 0},  {54, 1, 0}};
  EXPECT_EQ(HandedOut(), Encode(fields));
}

TEST_F(ContextTest, AfterReadingSetup) {
  UseLocale(kWestern1252);
  const int source = 20, realFormat = 1, byteOrder = 1;
  int mode = 0, error = 0;
  trcinit(&source, &realFormat, &byteOrder, &mode, &error);
  const std::vector<Field> fields = {{0, 4, 100}, {4, 4, 1},     {8, 4, 20},  {12, 4, 1},   {16, 4, 1}, {20, 4, 120},
                                     {24, 4, 2},  {28, 4, 2},    {32, 4, -1}, {36, 4, -1},  {40, 4, 0}, {44, 4, 0},
                                     {48, 4, 0},  {52, 1, 0xFF}, {53, 1, 0},  {54, 1, 0xFF}};
  EXPECT_EQ(HandedOut(), Encode(fields));
}

TEST_F(ContextTest, AfterWritingSetupOnADoubleByteSession) {
  UseLocale(kJapanese932);
  const int target = 20, realFormat = 1, byteOrder = 1;
  int mode = 0, error = 0;
  trcv5v4init(&target, &realFormat, &byteOrder, &mode, &error);
  const std::vector<Field> fields = {{0, 4, 100}, {4, 4, 1},     {8, 4, 120}, {12, 4, 2},  {16, 4, 2},  {20, 4, 20},
                                     {24, 4, 1},  {28, 4, 1},    {32, 4, -1}, {36, 4, -1}, {40, 4, -1}, {44, 4, 0},
                                     {48, 4, -1}, {52, 1, 0xFF}, {53, 1, 0},  {54, 1, 0}};
  EXPECT_EQ(HandedOut(), Encode(fields));
}

TEST_F(ContextTest, CopiesGoThroughCrccop) {
  unsigned char copy[55];
  zethost::ClearCallLog();
  EXPECT_EQ(cvtoolu(copy), 0);
  EXPECT_EQ(macupdt(), 0);
  EXPECT_EQ(zethost::CallsSeen(), (std::vector<std::string>{"crccop", "crccop"}));

  // macupdt copies the context onto itself: it reads as before.
  EXPECT_EQ(HandedOut(), std::vector<unsigned char>(copy, copy + 55));

  // Both give back what crccop gives.
  zethost::SetCrccopFailure(true);
  EXPECT_EQ(cvtoolu(copy), 1);
  EXPECT_EQ(macupdt(), 1);
  zethost::SetCrccopFailure(false);
}

}  // namespace
