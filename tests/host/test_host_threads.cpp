// The stand-ins called from several threads at once, as a multi-threaded host
// calls the library: every result is one that some order of the calls gives.
// Built to run clean under ThreadSanitizer, and quickly.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "HostTestSupport.h"
#include "ZETFoundation.h"
#include "ZETHostControl.h"
#include "ZETLegacyModelStore.h"
#include "ZETLocaleService.h"
#include "support/SessionLocale.h"

namespace {

constexpr int kThreads = 6;

// Runs body(thread index) on kThreads threads started together.
void OnThreads(const std::function<void(int)>& body) {
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      while (ready.load() < kThreads) std::this_thread::yield();
      body(t);
    });
  }
  for (std::thread& thread : threads) thread.join();
}

std::string SessionTextOf(const std::u16string& units) {
  ZETUnicodeString text;
  EXPECT_EQ(text.BuildFromUCChar(reinterpret_cast<const unsigned short*>(units.data()), static_cast<int>(units.size())), 1);
  return text.ConvertToChar();
}

std::u16string UnitsOf(const std::string& sessionText) {
  ZETUnicodeString text(sessionText.data(), sessionText.size());
  return std::u16string(reinterpret_cast<const char16_t*>(text.ConvertToUCChar()),
                        static_cast<size_t>(text.GetLengthInChar()));
}

class HostThreads : public ::testing::Test {
 protected:
  void TearDown() override {
    zetv4test::UseDefaultLocale();
    zethost::ClearMemoryRepositories();
  }
};

// Each codec fills its tables on first use of an entry: threads that meet the
// same units and byte pairs for the first time together all get iconv's answer.
TEST_F(HostThreads, SessionCodecsFillTheirTablesSafely) {
  zetv4test::UseAnsiCodePage("932");
  std::u16string units;
  for (char16_t unit = 0x3041; unit < 0x3094; ++unit) units.push_back(unit);  // hiragana
  for (char16_t unit = 0x4E00; unit < 0x4F00; ++unit) units.push_back(unit);  // kanji, some without a code
  std::vector<std::string> encoded(kThreads);
  std::vector<std::u16string> decoded(kThreads);
  OnThreads([&](int t) {
    encoded[t] = SessionTextOf(units);
    decoded[t] = UnitsOf(encoded[t]);
  });
  const std::string expected = SessionTextOf(units);
  EXPECT_EQ(UnitsOf(expected).substr(0, 0x53), units.substr(0, 0x53));
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(encoded[t], expected) << t;
    EXPECT_EQ(decoded[t], UnitsOf(expected)) << t;
  }
}

// Stateful pages run through iconv itself: each thread has its own descriptors.
TEST_F(HostThreads, StatefulPagesConvertOnEveryThread) {
  zetv4test::UseAnsiCodePage("1258");
  const std::string text = "a\xCC" "b\xEC" "c";  // bases followed by combining marks
  const std::u16string expected = UnitsOf(text);
  std::atomic<int> wrong{0};
  OnThreads([&](int) {
    for (int i = 0; i < 200; ++i)
      if (UnitsOf(text) != expected || SessionTextOf(expected) != SessionTextOf(expected)) ++wrong;
  });
  EXPECT_EQ(wrong.load(), 0);
}

// While one thread switches the locale service's answer, conversions on the
// others use one code page or the other, never a mix.
TEST_F(HostThreads, ConversionsUseOneSessionEncodingWhole) {
  const std::u16string units = u"caf\u00E9 \u00E9t\u00E9";
  zetv4test::UseAnsiCodePage("1252");
  const std::string western = SessionTextOf(units);
  zetv4test::UseAnsiCodePage("932");
  const std::string japanese = SessionTextOf(units);  // no U+00E9 in CP932
  ASSERT_NE(western, japanese);
  std::atomic<bool> done{false};
  std::atomic<int> mixed{0};
  std::thread switcher([&] {
    for (int i = 0; i < 300; ++i) {
      zetv4test::UseAnsiCodePage(i % 2 == 0 ? "1252" : "932");
      char16_t page[8];
      GetLocaleInfoW(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE, page, 8);
    }
    done = true;
  });
  OnThreads([&](int) {
    ZETUnicodeString kept;
    kept.BuildFromUCChar(reinterpret_cast<const unsigned short*>(units.data()), static_cast<int>(units.size()));
    do {
      const std::string text = SessionTextOf(units);
      const std::string again = kept.ConvertToChar();
      if ((text != western && text != japanese) || (again != western && again != japanese)) ++mixed;
      if (zethost::SessionTextEncoding().empty()) ++mixed;
    } while (!done);
  });
  switcher.join();
  EXPECT_EQ(mixed.load(), 0);
}

TEST_F(HostThreads, SettingsAreReadWholeWhileTheyChange) {
  TemporaryDirectory dir;
  hosttest::ScopedEnv path("ZETSettingsPath", dir.path());
  dir.Write("Interoperability.settings", "Code_page = 3\n");
  std::atomic<bool> done{false};
  std::atomic<int> wrong{0};
  std::thread writer([&] {
    for (int i = 0; i < 200; ++i) zethost::SetMemoryRepository("Memory", {{"Code_page", i % 2 ? "1" : "2"}});
    done = true;
  });
  OnThreads([&](int t) {
    do {
      const char* name = t % 2 ? "Memory" : "Interoperability";
      ZETSettingRepository* repository =
          ZETSettingRepository::GetRepository(name, 0, ZETSettingRepository::ZETReadAccess, nullptr);
      if (repository == nullptr) continue;  // Memory before the writer's first definition
      int value = 8;
      repository->ReadSetting("Code_page", &value, 1);
      if (t % 2 ? (value != 1 && value != 2) : value != 3) ++wrong;
    } while (!done);
  });
  writer.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST_F(HostThreads, TextFilesOpenReadAndCloseOnEveryThread) {
  TemporaryDirectory dir;
  std::vector<std::string> paths;
  for (int t = 0; t < kThreads; ++t)
    paths.push_back(dir.Write("file" + std::to_string(t), "line " + std::to_string(t) + "\nlast\n"));
  std::atomic<int> wrong{0};
  OnThreads([&](int t) {
    for (int i = 0; i < 50; ++i) {
      ZETUnicodeString name(paths[t].c_str());
      unsigned int handle = 0;
      if (ZETFOpen(&name, "r", &handle) != 0) {
        ++wrong;
        continue;
      }
      char line[80];
      std::string all;
      while (ZETFGets(line, sizeof line, handle) != nullptr) all += line;
      if (all != "line " + std::to_string(t) + "\nlast\n") ++wrong;
      ZETFClose(handle);
    }
  });
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(zethost::OpenFileCount(), 0);
}

// A read that races with a close of its handle reads a line or nothing.
TEST_F(HostThreads, AReadRacingACloseOfItsHandleIsSafe) {
  TemporaryDirectory dir;
  std::string text;
  for (int i = 0; i < 100; ++i) text += "0123456789\n";
  const std::string path = dir.Write("lines", text);
  for (int round = 0; round < 20; ++round) {
    ZETUnicodeString name(path.c_str());
    unsigned int handle = 0;
    ASSERT_EQ(ZETFOpen(&name, "r", &handle), 0);
    std::atomic<int> bad{0};
    std::thread reader([&] {
      char line[80];
      while (ZETFGets(line, sizeof line, handle) != nullptr)
        if (std::string(line) != "0123456789\n") ++bad;
    });
    std::thread closer([&] { ZETFClose(handle); });
    reader.join();
    closer.join();
    EXPECT_EQ(bad.load(), 0);
  }
  EXPECT_EQ(zethost::OpenFileCount(), 0);
}

TEST_F(HostThreads, TraceChannelsAreCounted) {
  const int created = zethost::TraceObjectsCreated();
  OnThreads([](int) {
    for (int i = 0; i < 50; ++i) {
      char text[] = "";
      ZETTrace trace("TRACE_ZETAIX", text, ZETTraModeDefault, "STDOUT", 1024);
      (void)zethost::LastTrace();
    }
  });
  EXPECT_EQ(zethost::TraceObjectsCreated(), created + kThreads * 50);
  EXPECT_EQ(zethost::LastTrace().name, "TRACE_ZETAIX");
}

// The runtime's hooks, copy and store as the model-data routines call them
// from several threads; each thread writes back its own record.
TEST_F(HostThreads, RuntimeCallsFromSeveralThreadsAreAllLogged) {
  zethost::ResetModelStore();
  std::vector<int> records;
  for (int t = 0; t < kThreads; ++t) {
    records.push_back(zethost::AddRecord(t));
    zethost::SetRecordData(records.back(), t, 0, std::vector<unsigned char>(16, 0));
  }
  constexpr int kRounds = 40;
  std::atomic<int> failures{0};
  OnThreads([&](int t) {
    const int key[2] = {t, 0};
    for (int i = 0; i < kRounds; ++i) {
      unsigned char buffer[16];
      for (unsigned char& byte : buffer) byte = static_cast<unsigned char>(t * kRounds + i);
      int status = t, count = 16, length = 2, zero = 0, address = 0, error = 0, steps = 0;
      cvtdbg_set(buffer, &count, "R", &status, 1, 1);
      unsigned char copy[16];
      if (crccop(buffer, &count, copy, 1, 1) != 0) ++failures;
      if (adres1(&records[t], key, &address, &steps) != 0) ++failures;
      if (moddat(&records[t], key, &length, buffer, &zero, &address, &error) != 0) ++failures;
      int identifier = 0, type = 0, other = 0;
      reclsu(&identifier, &identifier, &type, &other);
    }
  });
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(zethost::DebugHookCalls().size(), static_cast<size_t>(kThreads * kRounds));
  EXPECT_EQ(zethost::ModdatCalls().size(), static_cast<size_t>(kThreads * kRounds));
  EXPECT_EQ(zethost::CallsSeen().size(), static_cast<size_t>(kThreads * kRounds * 5));
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(zethost::RecordData(records[t], t, 0), std::vector<unsigned char>(16, t * kRounds + kRounds - 1));
}

}  // namespace
