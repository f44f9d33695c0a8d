// Offsets and counts of a legacy model come from files of unknown quality:
// decale entries that put the tolerance reals, the user-database parts or
// the record data outside their blocks, and part counts that run past the end
// of the data block. The entries refuse what lies outside or stop at the
// block's end; nothing outside the blocks is touched and nothing inside them
// changes that the entry did not have to change.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ZETHostControl.h"
#include "ZETLegacyModelStore.h"
#include "ZETV4DataAdminEntries.h"
#include "modeldata/ZETV4ConversionContext.h"
#include "session/ZETV4CSSessionState.h"
#include "support/SessionLocale.h"

namespace {

constexpr int64_t kBlockUnits = ZET_DATA_BLOCK_BYTES / 8;
constexpr int64_t kTolerSteps = ZET_TOLER_BLOCK_BYTES / 8;
constexpr int64_t kToleranceReals = 23;

class HostileModelBlocks : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    ResetModelDataLayer();
    zethost::ResetModelStore();
    zetv4test::UseAnsiCodePage("1252");
  }
  // Reading set-up of a big-endian IBM model: every real and word is converted.
  static void ReadBigEndianIbmModel() {
    int set = 20, format = 1, order = 1, mode = 0, error = 0;
    trcinit(&set, &format, &order, &mode, &error);
  }
  static std::vector<unsigned char> Snapshot(const unsigned char* block, size_t bytes) {
    return std::vector<unsigned char>(block, block + bytes);
  }
};

struct ToleranceOffset {
  const char* what;
  int64_t step;  // decale[4]
  bool inside;
};

TEST_F(HostileModelBlocks, ToleranceRealsOutsideTheirBlockAreRefused) {
  const ToleranceOffset offsets[] = {
      {"first step", 0, true},
      {"last step that holds all 23 reals", kTolerSteps - kToleranceReals, true},
      {"one step further", kTolerSteps - kToleranceReals + 1, false},
      {"past the block", kTolerSteps, false},
      {"negative", -1, false},
      {"most negative", INT64_MIN, false},
      {"largest", INT64_MAX, false},
      {"wraps to the block when multiplied by 8", INT64_C(1) << 61, false},
  };
  ReadBigEndianIbmModel();
  zethost::SetCurrentModel(true);
  for (const ToleranceOffset& o : offsets) {
    SCOPED_TRACE(o.what);
    std::memset(toler, 0x41, sizeof toler);
    decale[4] = o.step;
    const std::vector<unsigned char> before = Snapshot(toler, sizeof toler);
    int error = -1;
    EXPECT_EQ(ZETolerEngine(error), o.inside ? 0 : 1);
    EXPECT_EQ(error, o.inside ? 0 : 927);
    if (o.inside) {
      // The 23 reals were converted, nothing around them changed.
      const size_t first = static_cast<size_t>(8 * o.step);
      const size_t end = first + 8 * kToleranceReals;
      EXPECT_NE(std::memcmp(toler + first, before.data() + first, end - first), 0);
      EXPECT_EQ(std::memcmp(toler, before.data(), first), 0);
      EXPECT_EQ(std::memcmp(toler + end, before.data() + end, sizeof toler - end), 0);
    } else {
      EXPECT_EQ(Snapshot(toler, sizeof toler), before);
    }
  }
}

struct PartPlacement {
  const char* what;
  int64_t offset;    // decale[8]
  int position;      // unit number of the part header
  int32_t items;     // item count in the header, big-endian as stored
  int32_t sectionCount;  // every section's count, big-endian as stored
  bool touches;      // whether the header lies in the block
};

int32_t BigEndian(int32_t value) { return static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(value))); }

TEST_F(HostileModelBlocks, UserDatabaseWalksStopAtTheEndOfTheDataBlock) {
  const int lastUnit = static_cast<int>(kBlockUnits);
  const PartPlacement placements[] = {
      {"header before the block", -1, 1, 5, 1, false},
      {"header after the block", 0, lastUnit + 1, 5, 1, false},
      {"offset far below the block", INT64_MIN, 1, 5, 1, false},
      {"offset far above the block", INT64_MAX, 1, 5, 1, false},
      {"huge item count in the last unit", 0, lastUnit, INT32_MAX, 1, true},
      {"huge section counts near the end", 0, lastUnit - 3, 2, INT32_MAX, true},
      {"negative counts near the end", 0, lastUnit - 3, 3, INT32_MIN, true},
      {"huge counts at the start", 0, 1, INT32_MAX, INT32_MAX, true},
  };
  for (const PartPlacement& p : placements) {
    SCOPED_TRACE(p.what);
    decale[8] = p.offset;
    for (int64_t unit = 0; unit < kBlockUnits; ++unit) {
      int32_t words[2] = {BigEndian(p.sectionCount), BigEndian(p.sectionCount)};
      std::memcpy(data + 8 * unit, words, sizeof words);
    }
    if (p.touches) {
      const int32_t header[2] = {BigEndian(p.items), 0};
      std::memcpy(data + 8 * (p.position - 1), header, sizeof header);
    }
    const std::vector<unsigned char> before = Snapshot(data, sizeof data);
    int position = p.position;
    EXPECT_EQ(cvtudbv1ofpart(&position), 0);
    if (p.touches) {
      EXPECT_GT(position, p.position);
      EXPECT_LE(position, lastUnit + 1);
      // Nothing before the header changes.
      EXPECT_EQ(std::memcmp(data, before.data(), 8 * static_cast<size_t>(p.position - 1)), 0);
    } else {
      EXPECT_EQ(position, p.position);
      EXPECT_EQ(Snapshot(data, sizeof data), before);
    }
  }
}

TEST_F(HostileModelBlocks, LanguageRecordsOutsideTheDataBlockAreSkipped) {
  const int identifier = zethost::AddRecord(1);
  // Word 0 set, language word: Japanese with the update flag, as a little-endian model holds it.
  const std::vector<unsigned char> record = {1, 0, 0, 0, 0, 0, 0, 0, 0x41, 0, 0, 0, 0, 0, 0, 0};
  zethost::SetRecordData(identifier, 156, 39029, record);
  const int64_t offsets[] = {-1, INT64_MIN, INT64_MAX, ZET_DATA_BLOCK_BYTES / 4 + 1};
  for (int64_t offset : offsets) {
    SCOPED_TRACE(offset);
    decale[9] = offset;
    zethost::ClearCallLog();
    const std::vector<unsigned char> before = Snapshot(data, sizeof data);
    const int mark = 0, kind = 2, order = 2;
    int mode = -1, error = -1;
    EXPECT_EQ(verlng(&mark, &kind, &order, &mode, &error), 0);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(zethost::ModdatCalls().empty());
    EXPECT_EQ(ZETV4ModelData.context.sourceSet, 1);  // no record applied: ASCII-PV as derived
    EXPECT_EQ(Snapshot(data, sizeof data), before);
  }
}

}  // namespace
