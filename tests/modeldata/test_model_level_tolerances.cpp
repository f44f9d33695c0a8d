// The tolerance reals of the current model: ZETolerEngine's protocol with the
// model store, its trace channel, and cvttoler's conversion of a big-endian
// IBM model's tolerances into little-endian IEEE reals.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "ZETHostControl.h"
#include "ZETLegacyModelStore.h"
#include "ZETLegacyRuntime.h"
#include "ZETV4DataAdminEntries.h"
#include "modeldata/ZETV4ConversionContext.h"
#include "session/ZETV4CSSessionState.h"
#include "support/SessionLocale.h"

namespace {

constexpr int kReals = 23;

// Known reals as a big-endian IBM model holds them.
struct KnownReal {
  // An IBM double starts with the sign bit and a base-16 exponent in excess 64, followed by a
  // 56-bit fraction: C2 76 A0 is negative with exponent 0x42 - 0x40 = 2, so hex 76.A0 = 118 +
  // 160/256 = 118.625.
  unsigned char ibmBigEndian[8];
  double value;
};
// Each value is exact in both formats, so the tests can compare with plain equality.
const KnownReal kKnownReals[] = {
    {{0x41, 0x10, 0, 0, 0, 0, 0, 0}, 1.0},
    {{0x40, 0x80, 0, 0, 0, 0, 0, 0}, 0.5},
    {{0xC2, 0x76, 0xA0, 0, 0, 0, 0, 0}, -118.625},
    {{0x42, 0x64, 0, 0, 0, 0, 0, 0}, 100.0},
    {{0, 0, 0, 0, 0, 0, 0, 0}, 0.0},
};
constexpr int kKnown = sizeof kKnownReals / sizeof kKnownReals[0];

class Tolerances : public ::testing::Test {
 protected:
  void SetUp() override {
    zethost::ResetModelStore();
    zethost::SetCurrentModel(true, 7);
    zetv4test::UseAnsiCodePage("1252");
    // The engine test that never calls cvtinit expects unchanged bytes, so a conversion set up by
    // an earlier test must not survive into it.
    ResetModelDataLayer();
  }
  void TearDown() override { zetv4test::UseDefaultLocale(); }

  // decale[4] counts 8-byte reals, not bytes, and is read anew on each call. Index -1 and index
  // kReals address the marker reals.
  static unsigned char* Real(int index) { return toler + 8 * (decale[4] + index); }

  // The 23 tolerance reals at decale[4], cycling through the known reals,
  // with a marker real on either side of them where the block has room.
  static void PlaceIbmTolerances(int64_t step) {
    decale[4] = step;
    for (int i = 0; i < kReals; ++i) memcpy(Real(i), kKnownReals[i % kKnown].ibmBigEndian, 8);
    if (step > 0) memset(Real(-1), 0xA5, 8);
    // At the last fitting offset step + 23 equals the block's length in reals, so no marker is
    // written past the end.
    if (step + kReals < ZET_TOLER_BLOCK_BYTES / 8) memset(Real(kReals), 0x5A, 8);
  }

  static void SetUpReadingBigEndianIbm() {
    const int mark = 0, kind = 1, order = 1;
    int mode = -1, error = -1;
    // A failed ASSERT_EQ returns only from this helper, not from the test that called it.
    ASSERT_EQ(cvtinit(&mark, &kind, &order, &mode, &error), 0);
  }

  static std::vector<unsigned char> Block() { return std::vector<unsigned char>(toler, toler + ZET_TOLER_BLOCK_BYTES); }
};

TEST_F(Tolerances, EngineMakesTheTraceChannelOnceAndLeavesHostRealsAlone) {
  PlaceIbmTolerances(2);  // the context at load converts nothing
  const std::vector<unsigned char> before = Block();

  // The second pass must show the same calls and still one trace object, which proves the channel
  // is reused.
  for (int call = 0; call < 2; ++call) {
    zethost::ClearCallLog();
    int error = -5;
    EXPECT_EQ(ZETolerEngine(error), 0);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(zethost::TraceObjectsCreated(), 1);
    const std::vector<std::string> expected = {"crccop",  "igraplus",   "IsOfModel", "GetBasic",
                                               "dectol",  "cvtdbg_set", "coptol"};
    EXPECT_EQ(zethost::CallsSeen(), expected);
  }
  EXPECT_EQ(Block(), before);

  const zethost::TraceRecord trace = zethost::LastTrace();
  EXPECT_EQ(trace.name, "TRACE_ZETAIX");
  EXPECT_EQ(trace.text, "");
  EXPECT_EQ(trace.mode, 0);
  EXPECT_EQ(trace.output, "STDOUT");
  EXPECT_EQ(trace.size, 1024);
  EXPECT_EQ(zethost::TraceObjectsDestroyed(), 0);
}

TEST_F(Tolerances, EngineWithoutCurrentModelConvertsNothing) {
  zethost::SetCurrentModel(false);
  // With a conversion ready and reals in place, unchanged bytes can only mean that the engine
  // stopped before converting.
  SetUpReadingBigEndianIbm();
  PlaceIbmTolerances(0);
  const std::vector<unsigned char> before = Block();
  zethost::ClearCallLog();

  int error = 55;
  EXPECT_EQ(ZETolerEngine(error), 1);
  // Without a model the caller's error word stays as it was, unlike a failed conversion, which
  // sets it.
  EXPECT_EQ(error, 55);
  const std::vector<std::string> expected = {"crccop", "igraplus"};
  EXPECT_EQ(zethost::CallsSeen(), expected);
  EXPECT_EQ(Block(), before);
}

TEST_F(Tolerances, BigEndianIbmTolerancesBecomeLittleEndianIeee) {
  SetUpReadingBigEndianIbm();
  // Offset 3 leaves room for a marker on both sides.
  PlaceIbmTolerances(3);
  zethost::ClearCallLog();

  EXPECT_EQ(cvttoler(), 0);

  for (int i = 0; i < kReals; ++i) {
    double value;
    memcpy(&value, Real(i), sizeof value);
    EXPECT_EQ(value, kKnownReals[i % kKnown].value) << "real " << i;
  }
  const unsigned char ieeeOne[8] = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  EXPECT_EQ(memcmp(Real(0), ieeeOne, 8), 0);
  const std::vector<unsigned char> before(8, 0xA5), after(8, 0x5A);
  EXPECT_EQ(std::vector<unsigned char>(Real(-1), Real(0)), before);
  EXPECT_EQ(std::vector<unsigned char>(Real(kReals), Real(kReals + 1)), after);

  // The lines below index element 0, so a wrong count has to end the test here.
  ASSERT_EQ(zethost::DebugHookCalls().size(), 1u);
  EXPECT_EQ(zethost::DebugHookCalls()[0].array, Real(0));
  EXPECT_EQ(zethost::DebugHookCalls()[0].byteCount, 8 * kReals);
  EXPECT_EQ(zethost::DebugHookCalls()[0].tag, 'R');
  EXPECT_EQ(zethost::CallsSeen().front(), "dectol");
}

TEST_F(Tolerances, EngineHandsConvertedTolerancesToTheModelStore) {
  SetUpReadingBigEndianIbm();
  PlaceIbmTolerances(0);
  int error = -1;
  EXPECT_EQ(ZETolerEngine(error), 0);
  EXPECT_EQ(error, 0);
  double first;
  memcpy(&first, Real(0), sizeof first);
  EXPECT_EQ(first, 1.0);
  EXPECT_EQ(zethost::CallsSeen().back(), "coptol");
}

// An offset that puts the 23 reals outside the tolerance block is a failed
// conversion: nothing outside (or inside) the block is touched.
TEST_F(Tolerances, OffsetOutsideTheBlockFailsWithoutTouchingMemory) {
  // At this offset the last of the 23 reals ends exactly at the end of the block.
  const int64_t lastFitting = ZET_TOLER_BLOCK_BYTES / 8 - kReals;
  SetUpReadingBigEndianIbm();
  PlaceIbmTolerances(lastFitting);
  EXPECT_EQ(cvttoler(), 0);  // the last position that fits is still converted

  // The first two offsets miss the block by one real on either side. The last two, times 8, wrap
  // to 0 in 64 bits, so a range check made on the byte offset would accept them.
  for (int64_t step : {int64_t{-1}, lastFitting + 1, int64_t{1} << 61, INT64_MIN}) {
    SCOPED_TRACE(step);
    // Set directly, because PlaceIbmTolerances would write through the bad offset.
    decale[4] = step;
    const std::vector<unsigned char> before = Block();
    zethost::ClearCallLog();
    int error = -1;
    EXPECT_EQ(ZETolerEngine(error), 1);
    EXPECT_EQ(error, 927);
    EXPECT_EQ(Block(), before);
    EXPECT_TRUE(zethost::DebugHookCalls().empty());
    EXPECT_NE(zethost::CallsSeen().back(), "coptol");
  }
}

}  // namespace
