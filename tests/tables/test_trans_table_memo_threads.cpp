// Loads found again from their memos while another thread changes the
// national code page: a load that no change overlapped gets the partner of
// the code page it ran under, however the memos of the loads before it were
// made. Run under ThreadSanitizer too.
#include <atomic>
#include <thread>
#include <vector>

#include "LoaderFixture.h"
#include "ZETV4CSInterop.h"
#include "session/ZETV4CSSessionState.h"

namespace {

constexpr int kUS = 2, kUK = 8;  // national code pages
constexpr int kReaders = 6;
constexpr int kChanges = 2000;

class LoadMemoThreads : public LoaderTest {};

// Set 27's partner, seen in its tables: CPPEUS maps 0x4A, CPPEUK 0x5B.
bool CarriesPartnerOf(int page, const unsigned short* forward, const unsigned char* inverse) {
  const bool us = page == kUS;
  return forward[0x4A] == (us ? 0xA2 : 0x5F) && forward[0x5B] == (us ? 0x5F : 0xA3) &&
         inverse[2 * 0xA2 + 1] == (us ? 0x4A : 0xFF) && inverse[2 * 0xA3 + 1] == (us ? 0xFF : 0x5B);
}

TEST_F(LoadMemoThreads, LoadsBetweenChangesGetTheirCodePagesPartner) {
  ZETV4StoreShared(ZETV4CSInterop::Default_PV_Code_Page, kUS);
  // Odd while a change is under way.
  std::atomic<unsigned> changes{0};
  std::atomic<bool> done{false};
  std::atomic<int> wrong{0}, checked{0}, failed{0};

  std::vector<std::thread> readers;
  for (int t = 0; t < kReaders; ++t) {
    readers.emplace_back([&] {
      bool last = false;
      while (!last) {
        last = done.load(std::memory_order_acquire);
        const unsigned before = changes.load(std::memory_order_acquire);
        if (before & 1u) continue;
        const int page = ZETV4LoadShared(ZETV4CSInterop::Default_PV_Code_Page);
        unsigned short* forward = nullptr;
        unsigned char* inverse = nullptr;
        int size = 0, rank = -1;
        const bool loaded = LoadTransTable(27, &forward, &size, &rank) == 1 &&
                            LoadTransTableInvers(27, &inverse, &size, &rank) == 1;
        std::atomic_thread_fence(std::memory_order_acquire);
        if (!loaded) {
          failed.fetch_add(1);
        } else if (changes.load(std::memory_order_relaxed) == before) {
          checked.fetch_add(1);
          if (!CarriesPartnerOf(page, forward, inverse)) wrong.fetch_add(1);
        }
      }
    });
  }
  for (int i = 0; i < kChanges; ++i) {
    changes.fetch_add(1);
    ZETV4StoreShared(ZETV4CSInterop::Default_PV_Code_Page, i % 2 == 0 ? kUK : kUS);
    changes.fetch_add(1);
  }
  done.store(true, std::memory_order_release);
  for (std::thread& reader : readers) reader.join();

  EXPECT_EQ(failed.load(), 0);
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_GE(checked.load(), kReaders);  // at least each reader's last load, after the changes
}

}  // namespace
