// The session code set from many threads at once: the first initsess works
// the values out once, every caller returns with them whole, and a reader
// that has not initialised sees them all or none.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "ThreadTestSupport.h"
#include "ZETHostControl.h"
#include "ZETV4CSInterop.h"
#include "ZETV4DataAdminEntries.h"
#include "ZETV5CSSession.h"
#include "session/ZETV4CSSessionState.h"
#include "support/SessionLocale.h"

namespace {

struct SessionValues {
  int num, type, lang;
  bool operator==(const SessionValues& other) const {
    return num == other.num && type == other.type && lang == other.lang;
  }
};

SessionValues ReadSession() {
  SessionValues values{-1, -1, -1};
  getsessnum(&values.num);
  getsesstype(&values.type);
  getsesslang(&values.lang);
  return values;
}

constexpr SessionValues kJapanese{33, 2, 1};

// Windows sets the locale per thread and starts each thread in the user's
// default locale: CTest runs this program there under LC_ALL=ja_JP.UTF-8.
class SessionThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!zetv4test::NewThreadsAnswer("932"))
      GTEST_SKIP() << "on Windows this program runs in a process started with LC_ALL=ja_JP.UTF-8";
    zethost::ClearMemoryRepositories();
    zetv4test::UseAnsiCodePage("932");
    ResetSessionState();
    ResetInteropState();
  }
  void TearDown() override {
    zetv4test::UseDefaultLocale();
    zethost::ClearMemoryRepositories();
    ResetSessionState();
    ResetInteropState();
  }
};

// Each getter is one call: read one after the other while another thread
// initialises, every value is either the one at load (0) or the session's,
// and once one of them was the session's every later one is.
class SessionReader {
 public:
  void Read() {
    const SessionValues values = ReadSession();
    Note(values.num, kJapanese.num);
    Note(values.type, kJapanese.type);
    Note(values.lang, kJapanese.lang);
  }
  int failures() const { return failures_; }

 private:
  void Note(int value, int initialised) {
    if (value == initialised) {
      seen_ = true;
    } else if (value != 0 || seen_) {
      ++failures_;  // half a session, or one that went back
    }
  }
  bool seen_ = false;
  int failures_ = 0;
};

TEST_F(SessionThreads, EveryCallerOfInitsessReturnsWithTheWholeSession) {
  constexpr int kRounds = 40;
  for (int round = 0; round < kRounds; ++round) {
    ResetSessionState();
    std::vector<SessionReader> before(kWorkerThreads);
    std::vector<SessionValues> after(kWorkerThreads);
    std::vector<std::u16string> names(kWorkerThreads);
    RunTogether(kWorkerThreads, [&](int t) {
      // Half the threads read before initialising.
      if (t % 2 == 0) before[t].Read();
      initsess();
      after[t] = ReadSession();
      names[t] = ZETV5CSSession::_V5CSName;  // a direct reader after initsess
    });
    for (int t = 0; t < kWorkerThreads; ++t) {
      EXPECT_EQ(before[t].failures(), 0) << "round " << round;
      EXPECT_EQ(after[t], kJapanese) << "round " << round << " thread " << t;
      EXPECT_EQ(names[t], u"932");
    }
  }
}

TEST_F(SessionThreads, ReadersWithoutInitsessNeverSeeTheSessionGoBack) {
  constexpr int kRounds = 20;
  constexpr int kReads = 200;
  for (int round = 0; round < kRounds; ++round) {
    ResetSessionState();
    std::vector<SessionReader> readers(kWorkerThreads);
    RunTogether(kWorkerThreads, [&](int t) {
      if (t == 0) {
        ZETV5CSSession::InitSession();
        return;
      }
      for (int i = 0; i < kReads; ++i) readers[t].Read();
    });
    for (const SessionReader& reader : readers) EXPECT_EQ(reader.failures(), 0) << "round " << round;
  }
}

TEST_F(SessionThreads, KeepKatakanaAnswersFollowTheSetAskedAbout) {
  initsess();
  constexpr int kCalls = 2000;
  std::atomic<int> wrong{0};
  RunTogether(kWorkerThreads, [&](int t) {
    for (int i = 0; i < kCalls; ++i) {
      const int set = (i + t) % 2 == 0 ? 10 : 11;  // ASCII-PV-JP keeps katakana, ASCII-PV-FR does not
      if (getsesskeepkatakana(&set) != (set == 10 ? 1 : 0)) ++wrong;
      // The last answer is some thread's: 0 or 1, never anything else.
      const int last = ZETV5CSSession::GetIsKeepKATAKANA();
      if (last != 0 && last != 1) ++wrong;
    }
  });
  EXPECT_EQ(wrong.load(), 0);
}

TEST_F(SessionThreads, NationalCodePageIsReadOnceForAllFirstMappings) {
  zethost::SetMemoryRepository("Interoperability", {{"Code_page", "3"}});  // national code page 4, IT
  constexpr int kRounds = 20;
  for (int round = 0; round < kRounds; ++round) {
    ResetInteropState();
    std::atomic<int> wrong{0};
    RunTogether(kWorkerThreads, [&](int t) {
      for (int i = 0; i < 50; ++i) {
        if (ZETV4CSInterop::GetPVV4CS(1) != 9) ++wrong;   // ASCII-PV-IT
        if (ZETV4CSInterop::GetPVV4CS(2) != 24) ++wrong;  // EBCDIC-PV-IT
        if (t == 0 && i % 10 == 0) {
          int codePage = 0;
          if (getpvdefaultcp(&codePage) != 4 || codePage != 4) ++wrong;
        }
      }
    });
    EXPECT_EQ(wrong.load(), 0) << "round " << round;
    EXPECT_EQ(ZETV4CSInterop::Default_PV_Code_Page, 4);
  }
}

}  // namespace
