// fork() while other threads load tables, change the national code page and
// convert: every child starts with the library's locks and the stand-ins'
// free, loads a table it has never seen, converts with it and exits. A
// child that deadlocks is ended by its alarm and counts as a failure.
#include <gtest/gtest.h>
#ifdef _WIN32
// Windows has no fork(): the library's fork handlers are not built there.
TEST(ForkThreads, ChildrenLoadAndConvertWhileThreadsHoldTheLocks) {
  GTEST_SKIP() << "Windows has no fork()";
}
#else
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ThreadTestSupport.h"
#include "ZETHostControl.h"
#include "ZETV4CSInstance.h"
#include "ZETV4CSInterop.h"
#include "ZETV4DataAdminEntries.h"
#include "modeldata/ZETV4ConversionContext.h"
#include "support/Environment.h"
#include "support/SessionLocale.h"
#include "support/SourceTree.h"
#include "support/TableFileReading.h"
#include "support/TemporaryDirectory.h"
#include "tables/ZETV4CSTableFile.h"
#include "tables/ZETV4CSTransTableCache.h"

namespace {

// Enough forks that some land while a busy thread holds a stand-in's lock;
// under ThreadSanitizer, whose fork costs a hundred times more, fewer.
#if defined(__SANITIZE_THREAD__)
constexpr int kForks = 20;
#else
constexpr int kForks = 300;
#endif
constexpr unsigned kChildSeconds = 10;  // far above a child's few milliseconds of work

// Sets 14 and 80 read CPEKR, which the scratch path leaves out: every load
// of them searches the whole path again under the cache's lock.
const char kMissingFile[] = "CPEKR";
constexpr int kMissingSet = 80;
// EBCDIC-PV-DT: loaded by the children only, so each child's first load of
// it reads its file.
constexpr int kChildSet = 23;
// IBM-932 with the national ASCII set as partner: each change of the
// national code page merges or republishes another partner.
constexpr int kPartneredSet = 12;

// Child exit codes, so a failure says which step failed.
enum ChildExit { kChildOk = 0, kChildLoadFailed = 10, kChildConversionWrong, kChildCacheLockHeld, kChildSetupFailed };

void UseCodePageSetting(int index) {
  zethost::SetMemoryRepository("Interoperability", {{"Code_page", std::to_string(index)}});
}

class ForkThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModelDataLayer();
    zethost::ClearMemoryRepositories();
    zetv4test::UseAnsiCodePage("1252");
    namespace fs = std::filesystem;
    const fs::path shipped = zetv4test::ShippedTableFolder();
    const fs::path copies = fs::path(scratch_.path()) / "NLS" / "codepage";
    fs::create_directories(copies);
    for (const fs::directory_entry& file : fs::directory_iterator(shipped)) {
      if (file.path().stem() != kMissingFile) fs::copy_file(file.path(), copies / file.path().filename());
    }
    zetv4test::SetVariable("ZETReffilesPath", scratch_.path());
  }
  void TearDown() override {
    ResetModelDataLayer();
    zethost::ClearMemoryRepositories();
    zetv4test::UnsetVariable("ZETReffilesPath");
  }

  // What each child does: its own first load, a conversion through it, a
  // load that fails, a model set-up; and the cache's lock free at the end,
  // so the forking thread's lock depth came back right.
  [[noreturn]] static void RunChild() {
    alarm(kChildSeconds);
    unsigned short* table = nullptr;
    int size = 0, rank = -1;
    if (LoadTransTable(kChildSet, &table, &size, &rank) != 1) _exit(kChildLoadFailed);
    char field[3] = {'x', 'x', 'x'};
    char* out = field;
    if (ZETV4CSInstance::ConvertV4TextToV5Text(kChildSet, "\xC1\xC2", 2, out, 2) != 1 ||
        std::memcmp(field, "AB ", 3) != 0)
      _exit(kChildConversionWrong);
    if (LoadTransTable(kMissingSet, &table, &size, &rank) != 0) _exit(kChildLoadFailed);
    const int set = 20, format = 1, order = 1;
    int mode = 0, error = 0;
    if (trcinit(&set, &format, &order, &mode, &error) != 0) _exit(kChildSetupFailed);
    if (!ZETV4CSTransTableCacheState.mutex.try_lock()) _exit(kChildCacheLockHeld);
    ZETV4CSTransTableCacheState.mutex.unlock();
    _exit(kChildOk);
  }

  // Forks count children one after the other; "" when all of them ended
  // well, else how the first one that did not ended.
  static std::string ForkChildren(int count) {
    for (int i = 0; i < count; ++i) {
      const pid_t child = fork();
      if (child < 0) return "fork failed: " + std::string(std::strerror(errno));
      if (child == 0) RunChild();
      int status = 0;
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      if (WIFSIGNALED(status))
        return "child " + std::to_string(i) + " ended by signal " + std::to_string(WTERMSIG(status)) +
               (WTERMSIG(status) == SIGALRM ? " (deadlocked)" : "");
      if (WEXITSTATUS(status) != kChildOk)
        return "child " + std::to_string(i) + " exited " + std::to_string(WEXITSTATUS(status));
    }
    return "";
  }

  TemporaryDirectory scratch_;
};

TEST_F(ForkThreads, ChildrenLoadAndConvertWhileThreadsHoldTheLocks) {
  // qemu-user's own locks are not safe across a fork while other threads run
  // (a child can hang inside the emulator before any code of ours runs).
  if (std::getenv("ZETV4_UNDER_EMULATOR") != nullptr) GTEST_SKIP() << "fork with threads under qemu-user";
  std::atomic<bool> done{false};
  std::atomic<int> wrong{0};
  std::atomic<int> working{0};  // threads past their first round
  std::vector<std::thread> busy;
  // Loads that fail, each a search of the path under the cache's lock.
  for (int t = 0; t < 2; ++t) {
    busy.emplace_back([&] {
      for (int rounds = 0; !done.load();) {
        unsigned short* forward = nullptr;
        unsigned char* inverse = nullptr;
        int size = 0, rank = -1;
        if (LoadTransTable(kMissingSet, &forward, &size, &rank) != 0) ++wrong;
        if (LoadTransTableInvers(kMissingSet, &inverse, &size, &rank) != 0) ++wrong;
        if (rounds++ == 0) ++working;
      }
    });
  }
  // National code page changes through the settings stand-in, and the loads
  // that follow them.
  busy.emplace_back([&] {
    for (int round = 0; !done.load(); ++round) {
      UseCodePageSetting(round % 2 == 0 ? 1 : 7);  // US, UK
      ZETV4CSInterop::GetDefaultPVCP();
      unsigned short* forward = nullptr;
      unsigned char* inverse = nullptr;
      int size = 0, rank = -1;
      if (LoadTransTable(kPartneredSet, &forward, &size, &rank) != 1) ++wrong;
      if (LoadTransTableInvers(kPartneredSet, &inverse, &size, &rank) != 1) ++wrong;
      if (round == 0) ++working;
    }
  });
  // Table files read outside the cache, through the stand-in's file
  // functions: each line read takes the open-file table's lock.
  for (int t = 0; t < 3; ++t) {
    busy.emplace_back([&] {
      std::vector<unsigned short> table(256);
      for (int round = 0; !done.load(); ++round) {
        if (ReadTransTableFile("CPPEUS", 256, table.data()) != 1) ++wrong;
        if (round == 0) ++working;
      }
    });
  }
  // Session text while the locale service's answer changes, and model set-ups.
  busy.emplace_back([&] {
    for (int round = 0; !done.load(); ++round) {
      zetv4test::UseAnsiCodePage(round % 2 == 0 ? "1252" : "1250");
      char field[3];
      char* out = field;
      if (ZETV4CSInstance::ConvertV4TextToV5Text(20, "\xC1\xC2", 2, out, 2) != 1) ++wrong;
      const int set = 20, format = 1, order = 1;
      int mode = 0, error = 0;
      if (trcinit(&set, &format, &order, &mode, &error) != 0) ++wrong;
      if (round == 0) ++working;
    }
  });
  while (working.load() < static_cast<int>(busy.size())) std::this_thread::yield();

  const std::string failures = ForkChildren(kForks);
  done.store(true);
  for (std::thread& thread : busy) thread.join();
  EXPECT_EQ(failures, "");
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
#endif
