// Loads from several threads at once while the national code page changes:
// every load gives a table that some code page of the moment calls for,
// whole, and no table handed out changes afterwards. Run under
// ThreadSanitizer too.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ZETHostControl.h"
#include "ZETV4CSInterop.h"
#include "session/ZETV4CSSessionState.h"
#include "support/Environment.h"
#include "support/SourceTree.h"
#include "tables/ZETV4CSLegacySet.h"
#include "tables/ZETV4CSTablesReset.h"
#include "tables/ZETV4CSTransTableCache.h"

namespace {

// Single-byte sets, sets sharing CPIA932 and CPIE930 with code-page dependent partners, and one without a partner.
const int kSets[] = {5, 20, 12, 13, 33, 27, 47, 14, 34};
const int kSettings[] = {1, 7, 2, 4};
const int kThreads = 8;
const int kRounds = 12;

using Table = std::string;  // a table's bytes

struct Expected {
  std::vector<Table> forward, inverse;  // every table the set may get under kSettings
};

Table BytesOf(const void* table, size_t bytes) { return Table(static_cast<const char*>(table), bytes); }

class ThreadedLoads : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    zetv4test::SetVariable("ZETReffilesPath", zetv4test::ShippedReffiles());
  }
  void TearDown() override {
    Reset();
    zetv4test::UnsetVariable("ZETReffilesPath");
  }
  static void Reset() {
    ResetTablesLayer();
    zethost::ClearMemoryRepositories();
  }
  static void SetCodePageSetting(int index) {
    zethost::SetMemoryRepository("Interoperability", {{"Code_page", std::to_string(index)}});
    ZETV4CSInterop::GetDefaultPVCP();
  }

  // What one thread at a time loads for each set under each setting.
  static std::map<int, Expected> ExpectedTables() {
    std::map<int, Expected> expected;
    for (int setting : kSettings) {
      SetCodePageSetting(setting);
      for (int num : kSets) {
        unsigned short* forward = nullptr;
        unsigned char* inverse = nullptr;
        int forwardSize = 0, inverseSize = 0, rank = -1;
        if (num == 34) LoadTransTable(27, &forward, &forwardSize, &rank);  // 34 takes what 27 left
        if (num == 34) LoadTransTableInvers(27, &inverse, &inverseSize, &rank);
        EXPECT_EQ(LoadTransTable(num, &forward, &forwardSize, &rank), 1) << num;
        EXPECT_EQ(LoadTransTableInvers(num, &inverse, &inverseSize, &rank), 1) << num;
        if (forward == nullptr || inverse == nullptr) continue;
        expected[num].forward.push_back(BytesOf(forward, forwardSize * sizeof(unsigned short)));
        expected[num].inverse.push_back(BytesOf(inverse, 2 * static_cast<size_t>(inverseSize)));
      }
    }
    // Set 34 has no partner of its own: any partner the EBCDIC sets sharing its file carry.
    for (const Table& t : expected[27].forward) expected[34].forward.push_back(t);
    for (const Table& t : expected[47].forward) expected[34].forward.push_back(t);
    for (const Table& t : expected[27].inverse) expected[34].inverse.push_back(t);
    for (const Table& t : expected[47].inverse) expected[34].inverse.push_back(t);
    return expected;
  }

  static bool IsOneOf(const void* table, const std::vector<Table>& tables) {
    for (const Table& t : tables) {
      if (std::memcmp(table, t.data(), t.size()) == 0) return true;
    }
    return false;
  }
};

struct HandedOut {
  const void* table;
  size_t bytes;
  Table held;
};

TEST_F(ThreadedLoads, ConcurrentLoadsUnderChangingCodePage) {
  const std::map<int, Expected> expected = ExpectedTables();
  for (int warm : {0, 1}) {
    SCOPED_TRACE(warm ? "tables cached before" : "empty cache");
    if (!warm) {
      ResetTransTableCache();
    }
    std::atomic<bool> loading{true};
    std::atomic<int> wrong{0};
    std::atomic<int> failed{0};
    std::vector<std::vector<HandedOut>> handedOut(kThreads);
    std::thread changer([&] {
      for (int i = 0; loading.load(); ++i) {
        SetCodePageSetting(kSettings[i % 4]);
        std::this_thread::yield();
      }
    });
    std::vector<std::thread> loaders;
    for (int t = 0; t < kThreads; ++t) {
      loaders.emplace_back([&, t] {
        for (int round = 0; round < kRounds; ++round) {
          const int num = kSets[(t + round) % (sizeof kSets / sizeof kSets[0])];
          unsigned short* forward = nullptr;
          unsigned char* inverse = nullptr;
          int forwardSize = 0, inverseSize = 0, rank = -1;
          if (num == 34) LoadTransTable(27, &forward, &forwardSize, &rank);
          if (num == 34) LoadTransTableInvers(47, &inverse, &inverseSize, &rank);
          const bool byName = round % 3 == 2 && num != 34;
          ZETV4CSLegacySet set;
          ResolveLegacySet(num, &set);
          if (byName) {
            if (!LoadTransTableFromFile(set.file, &forward, &forwardSize, &rank)) ++failed;
          } else if (!LoadTransTable(num, &forward, &forwardSize, &rank)) {
            ++failed;
          }
          if (!LoadTransTableInvers(num, &inverse, &inverseSize, &rank)) ++failed;
          // By name a double-byte file may carry any partner merged so far, or none.
          if (forward != nullptr && !byName && !IsOneOf(forward, expected.at(num).forward)) ++wrong;
          if (inverse != nullptr && !IsOneOf(inverse, expected.at(num).inverse)) ++wrong;
          if (forward != nullptr) {
            const size_t bytes = forwardSize * sizeof(unsigned short);
            handedOut[t].push_back({forward, bytes, BytesOf(forward, bytes)});
          }
          if (inverse != nullptr) {
            const size_t bytes = 2 * static_cast<size_t>(inverseSize);
            handedOut[t].push_back({inverse, bytes, BytesOf(inverse, bytes)});
          }
        }
      });
    }
    for (std::thread& loader : loaders) loader.join();
    loading = false;
    changer.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(wrong.load(), 0);
    for (const std::vector<HandedOut>& tables : handedOut) {
      for (const HandedOut& table : tables) {
        EXPECT_EQ(BytesOf(table.table, table.bytes), table.held) << "a table handed out changed";
      }
    }
    EXPECT_LE(ZETV4CSTransTableCacheState.count.load(), 16);
  }
}

// Many threads asking at once for a table that is not cached yet: one reads
// it, all get the same table, one slot.
TEST_F(ThreadedLoads, FirstLoadsRaceForOneSlot) {
  SetCodePageSetting(1);
  std::vector<const unsigned short*> tables(kThreads, nullptr);
  std::vector<std::thread> loaders;
  for (int t = 0; t < kThreads; ++t) {
    loaders.emplace_back([&, t] {
      unsigned short* table = nullptr;
      int size = 0, rank = -1;
      LoadTransTable(12, &table, &size, &rank);
      tables[t] = table;
    });
  }
  for (std::thread& loader : loaders) loader.join();
  for (const unsigned short* table : tables) EXPECT_EQ(table, tables[0]);
  EXPECT_NE(tables[0], nullptr);
  EXPECT_EQ(ZETV4CSTransTableCacheState.count.load(), 1);
}

}  // namespace
