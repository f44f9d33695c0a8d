// Loads of translation tables on many threads at once, into an empty cache:
// every load succeeds, and every table handed out keeps the content it had
// when it was handed out, also after other threads loaded sets that share
// its file with another single-byte partner.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "ThreadTestSupport.h"
#include "ZETHostControl.h"
#include "session/ZETV4CSSessionState.h"
#include "support/Environment.h"
#include "support/SourceTree.h"
#include "tables/ZETV4CSTableFile.h"
#include "tables/ZETV4CSTablesReset.h"
#include "tables/ZETV4CSTransTableCache.h"

namespace {

// Single- and double-byte sets; 12, 13 and 33 share CPIA932 with partners
// 5 (through ASCII-PV), 3 and 31; 27 and 47 share CPIE930 with partners 20
// (through EBCDIC-PV) and 45, and 34 reads it alone; 14 and 80 share CPEKR
// with 5 and 59; 35 reads CPIE933 alone.
const std::vector<int> kSets = {20, 23, 5, 31, 45, 60, 33, 12, 13, 47, 27, 34, 80, 14, 35};

// A table as a loader handed it out.
struct Handed {
  const void* table = nullptr;
  int size = 0;
};

struct Loads {
  std::vector<Handed> forward, inverse;
  std::vector<std::vector<unsigned short>> forwardAtHandout;
  std::vector<std::vector<unsigned char>> inverseAtHandout;
};

class TableLoadThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    zetv4test::SetVariable("ZETReffilesPath", zetv4test::ShippedReffiles());
    ResetReferencePath();
  }
  void TearDown() override {
    ResetAll();
    zetv4test::UnsetVariable("ZETReffilesPath");
  }
  static void ResetAll() {
    ResetTablesLayer();
    zethost::ClearMemoryRepositories();
  }
};

TEST_F(TableLoadThreads, EveryTableHandedOutKeepsItsContent) {
  constexpr int kRounds = 3;
  std::vector<Loads> loads(kWorkerThreads);
  std::atomic<int> failed{0};
  RunTogether(kWorkerThreads, [&](int t) {
    Loads& mine = loads[t];
    mine.forward.resize(kSets.size());
    mine.inverse.resize(kSets.size());
    mine.forwardAtHandout.resize(kSets.size());
    mine.inverseAtHandout.resize(kSets.size());
    std::vector<size_t> order(kSets.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::mt19937 shuffle(static_cast<unsigned>(t));
    for (int round = 0; round < kRounds; ++round) {
      std::shuffle(order.begin(), order.end(), shuffle);
      for (size_t k : order) {
        unsigned short* forward = nullptr;
        unsigned char* inverse = nullptr;
        int forwardSize = 0, inverseSize = 0, rank = -1;
        if (LoadTransTable(kSets[k], &forward, &forwardSize, &rank) != 1 || forward == nullptr) ++failed;
        if (LoadTransTableInvers(kSets[k], &inverse, &inverseSize, &rank) != 1 || inverse == nullptr) ++failed;
        if (forward == nullptr || inverse == nullptr) continue;
        // The last round's tables are kept with their content at hand-out.
        mine.forward[k] = {forward, forwardSize};
        mine.inverse[k] = {inverse, inverseSize};
        mine.forwardAtHandout[k].assign(forward, forward + forwardSize);
        mine.inverseAtHandout[k].assign(inverse, inverse + 2 * inverseSize);
      }
    }
  });
  ASSERT_EQ(failed.load(), 0);

  // Every table still reads as it did when it was handed out, whatever was
  // loaded after it.
  for (const Loads& mine : loads) {
    for (size_t k = 0; k < kSets.size(); ++k) {
      const auto* forward = static_cast<const unsigned short*>(mine.forward[k].table);
      const auto* inverse = static_cast<const unsigned char*>(mine.inverse[k].table);
      EXPECT_TRUE(std::equal(mine.forwardAtHandout[k].begin(), mine.forwardAtHandout[k].end(), forward))
          << "set " << kSets[k];
      EXPECT_TRUE(std::equal(mine.inverseAtHandout[k].begin(), mine.inverseAtHandout[k].end(), inverse))
          << "set " << kSets[k];
    }
  }

  for (size_t k = 0; k < kSets.size(); ++k) {
    SCOPED_TRACE("set " + std::to_string(kSets[k]));
    // Loaded once more on this thread alone: the set's tables as they are.
    unsigned short* forward = nullptr;
    unsigned char* inverse = nullptr;
    int forwardSize = 0, inverseSize = 0, rank = -1;
    ASSERT_EQ(LoadTransTable(kSets[k], &forward, &forwardSize, &rank), 1);
    ASSERT_EQ(LoadTransTableInvers(kSets[k], &inverse, &inverseSize, &rank), 1);
    const std::vector<unsigned short> forwardNow(forward, forward + forwardSize);
    const std::vector<unsigned char> inverseNow(inverse, inverse + 2 * inverseSize);
    // What each thread was handed is what a load alone gives.
    for (const Loads& mine : loads) {
      EXPECT_EQ(mine.forwardAtHandout[k], forwardNow);
      EXPECT_EQ(mine.inverseAtHandout[k], inverseNow);
    }
  }
}

}  // namespace
