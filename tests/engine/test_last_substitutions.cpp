// The exported count of substitutions: what the calling thread's last field
// conversion replaced, in both directions, never another thread's.
#include <thread>

#include "FieldConversionFixture.h"
#include "ShippedTables.h"
#include "ZETV4DataAdminEntries.h"

namespace {

class LastSubstitutions : public FieldConversionTest {
 protected:
  void SetUp() override {
    FieldConversionTest::SetUp();
    UseReffiles(ShippedReffiles());
    UseSession("1252");
    ZETV5CSSession::InitSession();
  }
};

TEST_F(LastSubstitutions, CountsStandInsButNotTheTextsOwnLowLine) {
  // Set 20 (EBCDIC-037) has no code for U+20AC; the LOW LINE of the text is a character.
  ASSERT_EQ(ToLegacy(20, "A\x80_\x80", 4).result, 1);
  EXPECT_EQ(ZETV4LastSubstitutions(), 2);
  ASSERT_EQ(ToLegacy(20, "A_B", 3).result, 1);
  EXPECT_EQ(ZETV4LastSubstitutions(), 0);

  // 0xFF is a code of set 33 with no character: one stand-in on reading.
  UseSession("932");
  ZETV5CSSession::InitSession();
  ASSERT_EQ(ToSession(33, "\xFF" "A_", 3).result, 1);
  EXPECT_EQ(ZETV4LastSubstitutions(), 1);
}

TEST_F(LastSubstitutions, EachThreadSeesItsOwnLastConversion) {
  ASSERT_EQ(ToLegacy(20, "\x80\x80\x80", 3).result, 1);
  int seenByOtherThread = -1;
  std::thread other([&] {
    seenByOtherThread = ZETV4LastSubstitutions();
  });
  other.join();
  EXPECT_EQ(seenByOtherThread, 0);
  EXPECT_EQ(ZETV4LastSubstitutions(), 3);
}

}  // namespace
