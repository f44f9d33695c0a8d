// The model-data entries while another thread sets up the conversion context
// again and again: every array is converted under one whole context (its
// result is the result of one of the possible set-ups), and every thread's
// status word holds what its own last call left there.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "ThreadTestSupport.h"
#include "ZETHostControl.h"
#include "ZETLegacyModelStore.h"
#include "ZETV4DataAdminEntries.h"
#include "engine/ZETV4CSInstanceAccess.h"
#include "modeldata/ZETV4ConversionContext.h"
#include "modeldata/ZETV4WorkingStorage.h"
#include "session/ZETV4CSSessionState.h"
#include "support/Ebcdic037.h"
#include "support/Environment.h"
#include "support/SessionLocale.h"
#include "support/SourceTree.h"
#include "tables/ZETV4CSTableFile.h"
#include "tables/ZETV4CSTransTableCache.h"

namespace {

using Bytes = std::vector<unsigned char>;
using ContextImage = std::array<unsigned char, ZETV4_CONVERSION_CONTEXT_BYTES>;

enum { kBig = 1, kLittle = 2, kIbm = 1, kIeee = 2 };
constexpr int kEbcdicPvUs = 20;
constexpr int kIso8859_1 = 60;  // the session set of a 1252 session

// The three set-ups the changing thread cycles through.
enum SetUp { kReadBigEndianIbm, kReadSessionSet, kWriteBigEndianIbm, kSetUps };

void Apply(int setUp) {
  int mode = 0, error = 0;
  switch (setUp) {
    case kReadBigEndianIbm: {
      const int set = kEbcdicPvUs, format = kIbm, order = kBig;
      trcinit(&set, &format, &order, &mode, &error);  // mode 1
      break;
    }
    case kReadSessionSet: {
      const int set = kIso8859_1, format = kIeee, order = kLittle;
      trcinit(&set, &format, &order, &mode, &error);  // mode 0: nothing to convert
      break;
    }
    default: {
      const int set = kEbcdicPvUs, format = kIbm, order = kBig;
      trcv5v4init(&set, &format, &order, &mode, &error);  // mode 1, writing
      break;
    }
  }
}

ContextImage ContextNow() {
  ContextImage image{};
  cvtoolu(image.data());
  return image;
}

// One array and what a converter left: the array (and the copy array of the
// integer converters) and the calling thread's status word.
struct Outcome {
  Bytes array, copy;
  int status = 0;
  bool operator==(const Outcome& other) const {
    return array == other.array && copy == other.copy && status == other.status;
  }
  bool operator!=(const Outcome& other) const { return !(*this == other); }
};

// 32-bit reals as a big-endian IBM model holds them (1.0, -118.625, ...); the
// last one overflows IEEE single, so a read leaves status 7 behind.
Bytes RealsInput() {
  const uint32_t words[] = {0x41100000u, 0xC276A000u, 0x42010000u, 0x4019999Au, 0x20100000u, 0x7FFFFFFFu};
  Bytes bytes;
  for (int copy = 0; copy < 2; ++copy)
    for (uint32_t word : words)
      for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(word >> shift));
  return bytes;
}

Bytes IntegersInput() {
  Bytes bytes(4 * 8);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 1);
  return bytes;
}

Outcome ConvertReals(const Bytes& input) {
  Outcome outcome{input, {}, -1};
  const int count = static_cast<int>(input.size() / 4);
  ZETV4Working.arrayStatus.cvtr4 = -1;
  cvtr4(outcome.array.data(), &count);
  outcome.status = ZETV4Working.arrayStatus.cvtr4;
  return outcome;
}

Outcome ConvertIntegers(const Bytes& input) {
  Outcome outcome{input, Bytes(input.size(), 0xAA), -1};
  const int count = static_cast<int>(input.size() / 4);
  ZETV4Working.arrayStatus.cvti4 = -1;
  cvti4(outcome.array.data(), &count, outcome.copy.data());
  outcome.status = ZETV4Working.arrayStatus.cvti4;
  return outcome;
}

// A character field of EBCDIC-PV-US text, converted in place by cvtcrc.
Outcome ConvertCharacters(const Bytes& input) {
  Outcome outcome{input, {}, -1};
  const int length = static_cast<int>(input.size());
  const int result = cvtcrc(reinterpret_cast<char*>(outcome.array.data()), &length, static_cast<size_t>(1));
  outcome.status = result * 1000 + ZETV4Working.fieldStatus.cvtcrc;
  return outcome;
}

class ModelDataThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    zetv4test::SetVariable("ZETReffilesPath", zetv4test::ShippedReffiles());
    ResetReferencePath();
    zetv4test::UseAnsiCodePage("1252");
  }
  void TearDown() override {
    ResetAll();
    zetv4test::UnsetVariable("ZETReffilesPath");
  }
  static void ResetAll() {
    ResetModelDataLayer();
    zetv4test::UseDefaultLocale();
    zethost::ClearMemoryRepositories();
    zethost::ResetModelStore();
  }

  // What convert gives under each set-up, worked out on this thread alone.
  template <typename Convert>
  static std::vector<Outcome> OutcomesOfEverySetUp(Convert convert, const Bytes& input) {
    std::vector<Outcome> outcomes;
    for (int setUp = 0; setUp < kSetUps; ++setUp) {
      Apply(setUp);
      outcomes.push_back(convert(input));
    }
    return outcomes;
  }

  static std::vector<ContextImage> ImagesOfEverySetUp() {
    std::vector<ContextImage> images;
    for (int setUp = 0; setUp < kSetUps; ++setUp) {
      Apply(setUp);
      images.push_back(ContextNow());
    }
    return images;
  }

  // Runs convert on every worker thread while the context keeps changing;
  // counts the outcomes that no single set-up gives.
  template <typename Convert>
  static int OutcomesOfNoSetUp(Convert convert, const Bytes& input, const std::vector<Outcome>& possible,
                               int callsPerThread) {
    const std::vector<ContextImage> images = ImagesOfEverySetUp();
    std::atomic<int> mixed{0};
    const int changes = WhileChanging(
        [&](int round) {
          Apply(round % kSetUps);
          if (!IsOneOf(ContextNow(), images)) ++mixed;
        },
        [&] {
          RunTogether(kWorkerThreads, [&](int) {
            for (int call = 0; call < callsPerThread; ++call) {
              if (!IsOneOf(convert(input), possible)) ++mixed;
              if (call % 16 == 0 && !IsOneOf(ContextNow(), images)) ++mixed;
            }
          });
        });
    EXPECT_GT(changes, 1) << "the context changed while the threads converted";
    return mixed.load();
  }
};

TEST_F(ModelDataThreads, RealArraysUseOneWholeContextAndTheirOwnStatusWord) {
  const Bytes input = RealsInput();
  const std::vector<Outcome> possible = OutcomesOfEverySetUp(ConvertReals, input);
  // The set-ups give three different results, so a mix would show.
  ASSERT_EQ(possible[kReadBigEndianIbm].status, 7);
  ASSERT_EQ(possible[kReadSessionSet].status, 0);
  ASSERT_NE(possible[kWriteBigEndianIbm].array, possible[kReadBigEndianIbm].array);
  EXPECT_EQ(OutcomesOfNoSetUp(ConvertReals, input, possible, 1500), 0);
}

TEST_F(ModelDataThreads, StatusWordsArePerThread) {
  Apply(kReadBigEndianIbm);
  // Even threads convert arrays whose last real overflows (status 7), odd
  // threads arrays whose last real is 1.0 (status 0): each sees its own.
  const Bytes overflowing = RealsInput();
  const Bytes normal = {0x41, 0x10, 0x00, 0x00, 0xC2, 0x76, 0xA0, 0x00};  // 1.0 and -118.625
  std::atomic<int> wrong{0};
  RunTogether(kWorkerThreads, [&](int t) {
    const Bytes& input = t % 2 == 0 ? overflowing : normal;
    const int expected = t % 2 == 0 ? 7 : 0;
    const int* statusWord = &ZETV4Working.arrayStatus.cvtr4;
    for (int call = 0; call < 500; ++call) {
      if (ConvertReals(input).status != expected) ++wrong;
      if (*statusWord != expected) ++wrong;
    }
  });
  EXPECT_EQ(wrong.load(), 0);
}

TEST_F(ModelDataThreads, IntegerArraysUseOneWholeContext) {
  const Bytes input = IntegersInput();
  const std::vector<Outcome> possible = OutcomesOfEverySetUp(ConvertIntegers, input);
  // Reading reverses into both arrays, writing keeps the copy as it was.
  ASSERT_NE(possible[kReadBigEndianIbm], possible[kReadSessionSet]);
  ASSERT_NE(possible[kReadBigEndianIbm], possible[kWriteBigEndianIbm]);
  EXPECT_EQ(OutcomesOfNoSetUp(ConvertIntegers, input, possible, 1500), 0);
}

TEST_F(ModelDataThreads, CharacterArraysUseOneWholeContext) {
  Bytes input = Ebcdic037Of("PART-0001 STEEL");
  input.resize(20, 0x40);
  const std::vector<Outcome> possible = OutcomesOfEverySetUp(ConvertCharacters, input);
  const std::string read(possible[kReadBigEndianIbm].array.begin(), possible[kReadBigEndianIbm].array.end());
  ASSERT_EQ(read, "PART-0001 STEEL     ");
  ASSERT_EQ(possible[kReadSessionSet].array, input);  // nothing to convert
  EXPECT_EQ(OutcomesOfNoSetUp(ConvertCharacters, input, possible, 150), 0);
}

TEST_F(ModelDataThreads, TheTraceChannelIsMadeOnceWhicheverThreadsAsk) {
  // With the context at its load values the tolerance reals stay as they
  // are, so the threads share the model's block without writing it.
  zethost::SetCurrentModel(true);
  std::atomic<int> wrong{0};
  RunTogether(kWorkerThreads, [&](int) {
    for (int call = 0; call < 50; ++call) {
      int error = -1;
      if (ZETolerEngine(error) != 0 || error != 0) ++wrong;
    }
  });
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(zethost::TraceObjectsCreated(), 1);  // one per process
}

}  // namespace
