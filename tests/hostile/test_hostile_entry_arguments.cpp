// Bad arguments at every public entry: negative and zero lengths and counts,
// numbers outside every table, and null pointers. Each call gives the result
// that the interface documents and writes nothing outside the caller's
// buffers, each of which is fenced by guard bytes on both sides.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ZETFoundation.h"
#include "ZETHostControl.h"
#include "ZETLegacyModelStore.h"
#include "ZETV4CSFileDefinition.h"
#include "ZETV4CSInstance.h"
#include "ZETV4CSInterop.h"
#include "ZETV4CSTableDefinition.h"
#include "ZETV4DataAdminEntries.h"
#include "ZETV5CSSession.h"
#include "engine/ZETV4CSInstanceAccess.h"
#include "modeldata/ZETV4ConversionContext.h"
#include "session/ZETV4CSSessionState.h"
#include "support/Environment.h"
#include "support/SessionLocale.h"
#include "support/SourceTree.h"
#include "tables/ZETV4CSTableFile.h"
#include "tables/ZETV4CSTransTableCache.h"

namespace {

// A caller's buffer of n bytes between two fences of guard bytes.
class Fenced {
 public:
  // A write is noticed only within this many bytes before or after the buffer, which is the reach
  // of the checks below.
  static constexpr size_t kFence = 32;
  static constexpr unsigned char kGuard = 0xA5;

  // The whole vector starts as guard bytes, then the middle is filled and a copy of everything is
  // kept. For n = 4 that is bytes 0 to 31 guard, 32 to 35 fill, 36 to 67 guard. The copy must be
  // taken after the fill, or Unchanged would fail on an untouched buffer.
  explicit Fenced(size_t n, unsigned char fill = 'Q') : bytes_(n + 2 * kFence, kGuard), n_(n) {
    std::memset(data(), fill, n);
    initial_ = bytes_;
  }
  // With n = 0 this is the address of the first byte of the rear fence, so even a one-byte write
  // shows up there.
  char* data() { return reinterpret_cast<char*>(bytes_.data() + kFence); }
  // One loop checks both fences, the rear one starting at kFence + n_. The bytes between them may
  // have changed, so this suits calls that are allowed to write output.
  bool FencesIntact() const {
    for (size_t i = 0; i < kFence; ++i)
      if (bytes_[i] != kGuard || bytes_[kFence + n_ + i] != kGuard) return false;
    return true;
  }
  // Compares the fences as well as the middle, so it is the stricter check, for calls that must
  // write nothing at all.
  bool Unchanged() const { return bytes_ == initial_; }

 private:
  std::vector<unsigned char> bytes_;
  std::vector<unsigned char> initial_;
  size_t n_;
};

// The entries under test keep state between calls, such as the set-up that trcinit makes, so each
// test starts from and leaves behind the same reset state.
class HostileArguments : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override {
    Reset();
    // This has to follow Reset, which sets the variable again. In the other order it would stay
    // set after the test.
    zetv4test::UnsetVariable("ZETReffilesPath");
  }
  static void Reset() {
    ResetModelDataLayer();
    zethost::ClearMemoryRepositories();
    zethost::ResetModelStore();
    zetv4test::UseAnsiCodePage("1252");
    zetv4test::SetVariable("ZETReffilesPath", zetv4test::ShippedReffiles());
  }
  // Reading set-up of a big-endian IBM model in EBCDIC-PV-US (mode 1).
  static void ReadEbcdicModel() {
    // The first three values are the input. The call fills mode and error, which this helper does
    // not hand back.
    int set = 20, format = 1, order = 1, mode = 0, error = 0;
    trcinit(&set, &format, &order, &mode, &error);
  }
};

// --- Numbers outside every table -----------------------------------------

TEST_F(HostileArguments, NumbersOutsideTheCataloguesAreUnknown) {
  // An unknown number gives 0 or a null name, but GetPVV4CS returns the number itself. A caller
  // therefore cannot tell from that result alone that the number is unknown.
  for (int num : {INT_MIN, -1, 0, 4, 336, 513, INT_MAX}) {
    SCOPED_TRACE(num);
    EXPECT_EQ(ZETV4CSTableDefinition::IsAvailable(num), 0);
    EXPECT_EQ(ZETV4CSTableDefinition::GetNameFromNum(num), nullptr);
    EXPECT_EQ(ZETV4CSTableDefinition::GetTypeFromNum(num), 0);
    EXPECT_EQ(ZETV4CSTableDefinition::GetBaseFromNum(num), 0);
    EXPECT_EQ(ZETV4CSTableDefinition::GetSBCSFromNum(num), 0);
    EXPECT_EQ(ZETV4CSTableDefinition::GetFileFromNum(num), nullptr);
    EXPECT_EQ(ZETV4CSInterop::GetPVV4CS(num), num);
    EXPECT_EQ(ZETV5CSSession::IsKeepKATAKANA(num), 0);
    int error = 0;
    EXPECT_EQ(trcver(&num, &error), 1);
    EXPECT_EQ(error, 745);
    // -7 is not among the numbers tried, so finding num here proves that trcpv wrote its output
    // even for an unknown number.
    int national = -7;
    trcpv(&num, &national);
    EXPECT_EQ(national, num);
  }
  for (int row : {INT_MIN, -1, 0, 75, INT_MAX}) {
    EXPECT_EQ(ZETV4CSFileDefinition::GetTypeFromFile(row), 0) << row;
    EXPECT_EQ(ZETV4CSFileDefinition::GetBaseFromFile(row), 0) << row;
  }
  EXPECT_EQ(ZETV4CSFileDefinition::IsAvailable(nullptr), 0);
  EXPECT_EQ(ZETV4CSFileDefinition::IsAvailable(""), 0);
}

// --- Lengths and counts ---------------------------------------------------

struct FieldLengths {
  const char* name;
  // The text in the test has 4 bytes, so a row must not give a larger length, or the converter
  // could rightly read past the array.
  int length;
  int outLength;
  int toSession;  // ConvertV4TextToV5Text
  int toLegacy;   // ConvertV5TextToV4Text
};

// A 4-byte field of set 5; the output has exactly outLength + 1 bytes (none
// when that is not positive), and its fences show anything written past them.
const FieldLengths kFieldLengths[] = {
    {"NegativeLength", -1, 4, 0, 0},
    {"MostNegativeLength", INT_MIN, 4, 0, 0},
    {"ZeroLength", 0, 4, 0, 0},
    {"NegativeOutLength", 4, -1, 1, 1},
    {"MostNegativeOutLength", 4, INT_MIN, 1, 1},
    {"ZeroOutLength", 4, 0, 1, 1},
};

// Test names and failure messages show the case by its name.
void PrintTo(const FieldLengths& c, std::ostream* os) { *os << c.name; }

// The fixture is not itself a parameterised one, so WithParamInterface is added to supply GetParam
// while SetUp and TearDown stay those of HostileArguments.
class FieldConversionLengths : public HostileArguments, public ::testing::WithParamInterface<FieldLengths> {};

TEST_P(FieldConversionLengths, WriteNothingBeyondOutLengthPlusOne) {
  const FieldLengths& c = GetParam();
  const char text[4] = {'A', 'B', 'C', 'D'};
  // The sum is made in int before the cast: 4 gives 5 bytes, 0 gives 1, and -1 and INT_MIN give
  // none. A row with INT_MAX would overflow here.
  const size_t room = c.outLength + 1 > 0 ? static_cast<size_t>(c.outLength) + 1 : 0;
  for (bool toLegacy : {false, true}) {
    SCOPED_TRACE(toLegacy ? "ConvertV5TextToV4Text" : "ConvertV4TextToV5Text");
    Fenced out(room);
    // The converters get a separate pointer variable, and the comparison after the call shows
    // whether it still points at the start of the buffer.
    char* outPointer = out.data();
    const int result = toLegacy ? ZETV4CSInstance::ConvertV5TextToV4Text(5, text, c.length, outPointer, c.outLength)
                                : ZETV4CSInstance::ConvertV4TextToV5Text(5, text, c.length, outPointer, c.outLength);
    EXPECT_EQ(result, toLegacy ? c.toLegacy : c.toSession);
    EXPECT_EQ(outPointer, out.data());
    EXPECT_TRUE(out.FencesIntact());
    // With a bad input length or no room, not one byte may change. ZeroOutLength is not such a
    // case: its length is 4 and its room 1, so that single byte may be written and only the fences
    // are checked.
    if (c.length < 1 || room == 0) {
      EXPECT_TRUE(out.Unchanged());
    }
  }
}

// GoogleTest builds the test names from these strings, so each name must be unique and hold no
// blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Hostile, FieldConversionLengths, ::testing::ValuesIn(kFieldLengths),
                         [](const ::testing::TestParamInfo<FieldLengths>& info) { return info.param.name; });

TEST_F(HostileArguments, FieldConvertersRefuseBadLengthsBeforeAnythingElse) {
  struct Case {
    int length, capacity, status;
  };
  // Status 1 stands for a length below 1, status 2 for a capacity smaller than the length, as in 4
  // against 3. The pair of two INT_MIN values gives 1, which shows that the length is judged
  // first.
  const Case cases[] = {{-1, 4, 1}, {0, 4, 1}, {INT_MIN, INT_MIN, 1}, {4, 3, 2}, {4, -1, 2}, {4, INT_MIN, 2}};
  int session = ZETV4_SESSION_TEXT_SET;
  int legacy = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << ", capacity " << c.capacity);
    Fenced in(4, 'A');
    Fenced out(4);
    int status = -1;
    EXPECT_EQ(trcodew(&legacy, &session, in.data(), &c.length, out.data(), &c.capacity, &status, 1, 1), 1);
    EXPECT_EQ(status, c.status);
    EXPECT_TRUE(out.Unchanged());
    // Status goes back to -1 so that the value left by trcodew cannot pass for one written by
    // trcv5v4odew.
    status = -1;
    EXPECT_EQ(trcv5v4odew(&session, &legacy, in.data(), &c.length, out.data(), &c.capacity, &status, 1, 1), 1);
    EXPECT_EQ(status, c.status);
    EXPECT_TRUE(out.Unchanged());
  }
}

TEST_F(HostileArguments, TrctrcRefusesBadLengthsInEveryMode) {
  struct Setup {
    const char* what;
    int set, format, order, mode, error;  // reading set-up and the error a length of -1 gives
  };
  // The return value is 1 in every mode, but the error number depends on the mode that trcinit
  // derived from the set, format and order. The same number is expected for INT_MIN as for -1.
  const Setup setups[] = {{"mode 1", 20, 1, 1, 1, 1}, {"mode 2", 59, 1, 1, 2, 747}, {"mode 0", 60, 2, 2, 0, 746}};
  for (const Setup& s : setups) {
    SCOPED_TRACE(s.what);
    zetv4test::UseAnsiCodePage("1252");
    int mode = -1, error = 0;
    trcinit(&s.set, &s.format, &s.order, &mode, &error);
    // The expected error holds only for this mode, so a different mode ends the test here instead
    // of giving misleading failures below.
    ASSERT_EQ(mode, s.mode);
    for (int length : {-1, INT_MIN}) {
      Fenced in(4, 'A');
      Fenced out(4);
      const int capacity = 4;
      error = -1;
      EXPECT_EQ(trctrc(in.data(), &length, out.data(), &capacity, &error, 1, 1), 1);
      EXPECT_EQ(error, s.error);
      EXPECT_TRUE(out.Unchanged());
    }
  }
}

TEST_F(HostileArguments, CharacterArraysRefuseLengthsBelowOneWithoutTheHook) {
  ReadEbcdicModel();
  using Entry = std::function<int(char*, const int*)>;
  // The lambdas bring entries with different parameters to one signature. crcabe takes an extra
  // first argument, which is null here.
  const std::vector<std::pair<const char*, Entry>> entries = {
      {"crcabe", [](char* a, const int* n) { return crcabe(nullptr, a, n, 1); }},
      {"cvtcrc", [](char* a, const int* n) { return cvtcrc(a, n, 1); }},
      {"cvtcoc", [](char* a, const int* n) { return cvtcoc(a, n, 1); }},
      {"cvtcos", [](char* a, const int* n) { return cvtcos(a, n, 1); }},
  };
  for (const auto& entry : entries) {
    for (int length : {0, -1, INT_MIN}) {
      SCOPED_TRACE(testing::Message() << entry.first << " " << length);
      // The log is emptied for each case, so a hook call found below can only come from the entry
      // just called.
      zethost::ClearCallLog();
      // 0xC1 is the letter A in EBCDIC and 0x41 in ASCII, so a conversion that ran in spite of the
      // bad length would alter the array.
      Fenced array(4, static_cast<char>(0xC1));
      EXPECT_EQ(entry.second(array.data(), &length), 1);
      EXPECT_TRUE(array.Unchanged());
      EXPECT_TRUE(zethost::DebugHookCalls().empty());
    }
  }
}

TEST_F(HostileArguments, ArrayEntriesLeaveDataAloneForCountsBelowOne) {
  ReadEbcdicModel();  // byte orders and real formats differ: every converter would act
  using Entry = std::function<int(void*, const int*, void*)>;
  // Only cvti2 and cvti4 take the second area. The other lambdas ignore it, so that one loop can
  // serve them all.
  const std::vector<std::pair<const char*, Entry>> entries = {
      {"swapi2", [](void* a, const int* n, void*) { return swapi2(a, n); }},
      {"swapi4", [](void* a, const int* n, void*) { return swapi4(a, n); }},
      {"swapr8", [](void* a, const int* n, void*) { return swapr8(a, n); }},
      {"cvti2", [](void* a, const int* n, void* b) { return cvti2(a, n, b); }},
      {"cvti4", [](void* a, const int* n, void* b) { return cvti4(a, n, b); }},
      {"cvtr4", [](void* a, const int* n, void*) { return cvtr4(a, n); }},
      {"cvtr8", [](void* a, const int* n, void*) { return cvtr8(a, n); }},
      {"cvtbyte", [](void* a, const int* n, void*) { return cvtbyte(a, n); }},
      {"cvtunused", [](void* a, const int* n, void*) { return cvtunused(a, n); }},
  };
  for (const auto& entry : entries) {
    for (int count : {0, -1, -5, INT_MIN}) {
      SCOPED_TRACE(testing::Message() << entry.first << " " << count);
      Fenced array(16, 0x41);
      Fenced copy(16, 0x42);
      // A count below 1 is no error here: these entries return 0, whereas the character entries
      // above return 1 for such a length.
      EXPECT_EQ(entry.second(array.data(), &count, copy.data()), 0);
      EXPECT_TRUE(array.Unchanged());
      EXPECT_TRUE(copy.Unchanged());
    }
  }
}

TEST_F(HostileArguments, RealsRefuseWhatTheyCannotDo) {
  double result = 5.0;
  const double base = 2.0;
  for (int exponent : {-1, INT_MIN}) {
    // A negative exponent is reported by the return value, and the result is set to 0.0 instead of
    // keeping its old value.
    EXPECT_EQ(power(&result, &base, &exponent), 1);
    EXPECT_EQ(result, 0.0);
  }
  // Any direction other than 0 and 1 leaves the value as it is, yet status becomes 0. Starting
  // from -1 shows that the entry did write it.
  for (int direction : {-1, 2, INT_MIN, INT_MAX}) {
    uint32_t single = 0x41100000;
    uint64_t twin = 0x4110000000000000ull;
    int status = -1;
    trans4(&single, &direction, &status);
    EXPECT_EQ(single, 0x41100000u);
    EXPECT_EQ(status, 0);
    status = -1;
    trans8(&twin, &direction, &status);
    EXPECT_EQ(twin, 0x4110000000000000ull);
    EXPECT_EQ(status, 0);
  }
}

TEST_F(HostileArguments, ModelEntriesRefuseBadKindsOrdersAndSets) {
  // Compared after both loops, so no refused call may leave a trace in the shared context.
  const ZETV4ConversionContext before = ZETV4ModelData.context;
  const int mark = 0, order = 2, kind = 2;
  // The values 1 and 2 are left out because they are accepted for all three arguments.
  for (int bad : {0, -1, 3, INT_MIN, INT_MAX}) {  // platform kinds, byte orders, real formats
    SCOPED_TRACE(bad);
    int mode = -1, error = 0;
    EXPECT_EQ(cvtinit(&mark, &bad, &order, &mode, &error), 1);
    EXPECT_EQ(error, 747);
    error = 0;
    EXPECT_EQ(verlng(&mark, &bad, &order, &mode, &error), 1);
    EXPECT_EQ(error, 747);
    error = 0;
    // Each pair of calls spoils one argument at a time and keeps the other valid, so an error can
    // be traced to the argument that caused it. These entries report through error alone, with 1
    // where cvtinit and verlng give 747.
    cvtoolw(mark, kind, bad, mode, error);
    EXPECT_EQ(error, 1);
    error = 0;
    cvtoolw(mark, bad, order, mode, error);
    EXPECT_EQ(error, 1);
    error = 0;
    cvtv5v4(5, bad, 2, mode, error);
    EXPECT_EQ(error, 1);
    error = 0;
    cvtv5v4(5, 2, bad, mode, error);
    EXPECT_EQ(error, 1);
  }
  for (int bad : {0, -1, 4, 513, INT_MIN, INT_MAX}) {  // set numbers
    SCOPED_TRACE(bad);
    int mode = -1, error = 0;
    cvtv5v4(bad, 2, 2, mode, error);
    EXPECT_EQ(error, 1);
    int markWord = 0x12340001;
    EXPECT_EQ(trcwmk(&bad, &markWord, &error), 1);
    EXPECT_EQ(error, 745);
    EXPECT_EQ(markWord, 0x12340001);
    // Unlike trcpv, which passes an unknown number through, trcbas must leave its output alone,
    // and -7 makes that visible.
    int base = -7, single = -7;
    EXPECT_EQ(trcbas(&bad, &base, &error), 1);
    EXPECT_EQ(base, -7);
    EXPECT_EQ(trcsbc(&bad, &single, &error), 1);
    EXPECT_EQ(error, 745);
  }
  EXPECT_EQ(std::memcmp(&before, &ZETV4ModelData.context, sizeof before), 0);
}

TEST_F(HostileArguments, UserDatabasePositionsOutsideTheBlockChangeNothing) {
  // Positions count units of 8 bytes from 1, so the last valid one is ZET_DATA_BLOCK_BYTES / 8 and
  // the value here is the first one past the block.
  for (int position : {0, -1, INT_MIN, INT_MAX, ZET_DATA_BLOCK_BYTES / 8 + 1}) {
    SCOPED_TRACE(position);
    // The entry gets a copy because it can move the position forward. It returns 0 even for a
    // position it ignores, so the unchanged position is the sign that nothing was walked.
    int p = position;
    EXPECT_EQ(cvtudbv1ofpart(&p), 0);
    EXPECT_EQ(p, position);
  }
}

// --- Null pointers --------------------------------------------------------

TEST_F(HostileArguments, TextConversionsRefuseNullPointers) {
  // The old text shows that a refused call empties the result. It is assigned again before the
  // second call for the same reason.
  ZETUnicodeString result("left over");
  EXPECT_EQ(ZETV4CSInstance::ConvertV4TextToUnicodeText(nullptr, "A", result), 0);
  EXPECT_EQ(result.GetLengthInChar(), 0);
  result = "left over";
  EXPECT_EQ(ZETV4CSInstance::ConvertV4TextToUnicodeText("CPPAUS", nullptr, result), 0);
  EXPECT_EQ(result.GetLengthInChar(), 0);

  char* none = nullptr;
  // Five bytes are the 4 of the output length and the one byte after them that the converters may
  // also write.
  Fenced out(5);
  char* outPointer = out.data();
  const char text[4] = {'A', 'B', 'C', 'D'};
  EXPECT_EQ(ZETV4CSInstance::ConvertV4TextToV5Text(5, nullptr, 4, outPointer, 4), 0);
  EXPECT_EQ(ZETV4CSInstance::ConvertV5TextToV4Text(5, nullptr, 4, outPointer, 4), 0);
  EXPECT_TRUE(out.Unchanged());
  EXPECT_EQ(ZETV4CSInstance::ConvertV4TextToV5Text(5, text, 4, none, 4), 0);
  EXPECT_EQ(ZETV4CSInstance::ConvertV5TextToV4Text(5, text, 4, none, 4), 0);

  // A refused open leaves the handle as it was, so callers must go by the return value and not by
  // the handle.
  unsigned int handle = 7;
  EXPECT_EQ(OpenTableFile(nullptr, &handle), 0);
  EXPECT_EQ(handle, 7u);
}

TEST_F(HostileArguments, SessionEntriesAcceptNullOutputs) {
  initsess();
  // These entries also return the value they would store, so a caller that passes null still
  // receives it.
  EXPECT_EQ(getsessnum(nullptr), 60);
  EXPECT_EQ(getsesstype(nullptr), 1);
  EXPECT_EQ(getsesslang(nullptr), 0);
  EXPECT_EQ(getsesskeepkatakana(nullptr), 0);
  EXPECT_EQ(getsessintcoding(nullptr), 2);
  EXPECT_EQ(getpvdefaultcp(nullptr), 9);
}

// The entries that only hand their data on (the null-argument rule of the
// other model-data entries is tested with them): a null address is not
// passed on to the runtime, whose hook and copy would read through it.
TEST_F(HostileArguments, EntriesThatHandDataOnDoNotPassNullAddresses) {
  ReadEbcdicModel();
  char area[4] = {'A', 'B', 'C', 'D'};
  const int count = 4;
  using Entry = int (*)(void*, const int*);
  const std::pair<const char*, Entry> entries[] = {{"cvtbyte", cvtbyte}, {"cvtunused", cvtunused}};
  for (const auto& entry : entries) {
    // The number tells which argument is null: 0 the array, 1 the count, and 2 both, since neither
    // condition below then holds.
    for (int nullAt : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << entry.first << (nullAt == 2 ? ": all null" : ": argument null ") << nullAt);
      zethost::ClearCallLog();
      void* array = nullAt == 1 ? area : nullptr;
      const int* n = nullAt == 0 ? &count : nullptr;
      EXPECT_EQ(entry.second(array, n), 0);
      // The return value is 0 with or without data, so the empty hook list is what proves that
      // nothing was handed on.
      EXPECT_TRUE(zethost::DebugHookCalls().empty());
    }
  }
  zethost::ClearCallLog();
  // A null argument is an error for this entry, unlike the two above, and it must be refused
  // before any call to the host is logged.
  EXPECT_EQ(cvtoolu(nullptr), 1);
  EXPECT_TRUE(zethost::CallsSeen().empty());
}

}  // namespace
