// The national PV code page while another thread changes the "Code_page"
// setting and reads it again: every mapping uses one code page whole, and
// once the changes stop the last one read is the one in force.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "ThreadTestSupport.h"
#include "ZETHostControl.h"
#include "ZETV4CSInterop.h"
#include "ZETV4DataAdminEntries.h"
#include "modeldata/ZETV4ConversionContext.h"
#include "session/ZETV4CSSessionState.h"
#include "support/SessionLocale.h"

namespace {

void UseCodePageSetting(int index) {
  zethost::SetMemoryRepository("Interoperability", {{"Code_page", std::to_string(index)}});
}

// Setting indexes 1 and 2 select national code pages 2 (US) and 3 (DT).
constexpr int kUsIndex = 1;
constexpr int kDtIndex = 2;

class CodePageThreads : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
  static void ResetAll() {
    ResetModelDataLayer();
    zethost::ClearMemoryRepositories();
    zetv4test::UseAnsiCodePage("1252");
  }
};

TEST_F(CodePageThreads, EveryMappingUsesOneCodePage) {
  UseCodePageSetting(kUsIndex);
  std::atomic<int> wrong{0};
  const int changes = WhileChanging(
      [&](int round) {
        UseCodePageSetting(round % 2 == 0 ? kDtIndex : kUsIndex);
        int codePage = 0;
        if (getpvdefaultcp(&codePage) != codePage || (codePage != 2 && codePage != 3)) ++wrong;
      },
      [&] {
        RunTogether(kWorkerThreads, [&](int t) {
          for (int i = 0; i < 300; ++i) {
            const int ascii = ZETV4CSInterop::GetPVV4CS(1);
            const int ebcdic = ZETV4CSInterop::GetPVV4CS(2);
            if (ascii != 5 && ascii != 8) ++wrong;     // ASCII-PV-US, ASCII-PV-DT
            if (ebcdic != 20 && ebcdic != 23) ++wrong;  // EBCDIC-PV-US, EBCDIC-PV-DT
            // A direct reader of the exported value while others may write
            // it reads it atomically, as the library does.
            const int stored = __atomic_load_n(&ZETV4CSInterop::Default_PV_Code_Page, __ATOMIC_RELAXED);
            if (stored != 2 && stored != 3) ++wrong;

            // trcpv reads the setting again; so does every writing set-up.
            const int generic = 2;
            int national = 0;
            trcpv(&generic, &national);
            if (national != 20 && national != 23) ++wrong;
            if (t % 2 == 0) {
              const int format = 1, order = 1;
              int mode = 0, error = 0;
              trcv5v4init(&generic, &format, &order, &mode, &error);
              ZETV4ConversionContext context{};
              cvtoolu(&context);
              if (context.targetSet != 20 && context.targetSet != 23) ++wrong;
            }
          }
        });
      });
  EXPECT_GT(changes, 1);
  EXPECT_EQ(wrong.load(), 0);

  // With the setting still, the next read decides for everyone.
  UseCodePageSetting(7);  // national code page 8, UK
  RunTogether(kWorkerThreads, [](int) {
    int codePage = 0;
    getpvdefaultcp(&codePage);
  });
  EXPECT_EQ(ZETV4CSInterop::Default_PV_Code_Page, 8);
  EXPECT_EQ(ZETV4CSInterop::GetPVV4CS(1), 6);
}

}  // namespace
