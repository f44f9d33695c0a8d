// A field conversion builds a ZETUnicodeString, reads its text and drops it,
// once per field: after the first field on a thread this asks the heap for
// nothing. (Its own program: it counts every operator new of the process.)
#include <gtest/gtest.h>

#include <stdlib.h>

#include <atomic>
#include <new>
#include <string>
#include <thread>

#include "ZETFoundation.h"
#include "ZETHostControl.h"
#include "support/SessionLocale.h"

namespace {
std::atomic<long> allocations{0};
// Out of line, so that the compiler does not pair an inlined malloc with the
// delete operators below and take them for mismatched.
__attribute__((noinline)) void Release(void* memory) { free(memory); }
}  // namespace

void* operator new(size_t size) {
  ++allocations;
  if (void* memory = malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  ++allocations;
  if (void* memory = malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { Release(memory); }
void operator delete[](void* memory) noexcept { Release(memory); }
void operator delete(void* memory, size_t) noexcept { Release(memory); }
void operator delete[](void* memory, size_t) noexcept { Release(memory); }

namespace {

// One field each way, as the library's conversions use the string.
size_t ConvertOneField(const unsigned short* units, const std::string& text) {
  ZETUnicodeString toSession;
  toSession.BuildFromUCChar(units, 80);
  size_t seen = static_cast<unsigned char>(toSession.ConvertToChar()[0]);
  ZETUnicodeString fromSession(text.data(), text.size());
  return seen + fromSession.ConvertToUCChar()[0];
}

TEST(SessionTextHeap, FieldsAfterTheFirstAllocateNothing) {
  unsigned short units[80];
  for (int i = 0; i < 80; ++i) units[i] = static_cast<unsigned short>(i % 3 == 0 ? 0x3042 : 'A' + i % 26);
  for (const char* codePage : {"1252", "932", "1258", ""}) {
    if (!zetv4test::UseAnsiCodePage(codePage)) {
      zetv4test::NoteCaseSkipped(std::string("code page \"") + codePage + "\"");
      continue;
    }
    const std::string text(80, 'x');
    ConvertOneField(units, text);  // the first may fill tables and keep its buffers
    const long before = allocations.load();
    for (int field = 0; field < 100; ++field) ConvertOneField(units, text);
    EXPECT_EQ(allocations.load() - before, 0) << "code page " << codePage;
  }
  zetv4test::UseDefaultLocale();
}

// The buffers a thread keeps go when the thread does (LeakSanitizer checks),
// also when strings die on another thread than the one that built them.
TEST(SessionTextHeap, ThreadsLeaveNoBuffersBehind) {
  zetv4test::UseAnsiCodePage("1252");
  ZETUnicodeString* moved = nullptr;
  std::thread builder([&] {
    ZETUnicodeString kept("kept");
    EXPECT_STREQ(kept.ConvertToChar(), "kept");
    moved = new ZETUnicodeString("moved across threads");
    EXPECT_STREQ(moved->ConvertToChar(), "moved across threads");
  });
  builder.join();
  std::thread dropper([&] {
    EXPECT_STREQ(moved->ConvertToChar(), "moved across threads");
    delete moved;
  });
  dropper.join();
  zetv4test::UseDefaultLocale();
}

}  // namespace
