// The language scan of verlng and cvtoolw on models of the runtime stand-in:
// the language-to-set rule, records passed over, and the write-back of
// flagged records in both byte orders.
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

using Bytes = std::vector<unsigned char>;

// The two-part key under which each test stores its language data. A record whose data stand under
// kKey1 + 1 is passed over by the scan, so both parts count.
constexpr int kKey0 = 156, kKey1 = 39029;
enum { kBigEndian = 1, kLittleEndian = 2 };

// Shifts the value apart byte by byte, so the result does not depend on the host's byte order.
// Word(1, kBigEndian) gives 00 00 00 01; any order other than kBigEndian gives the bytes low end
// first, 01 00 00 00.
Bytes Word(uint32_t value, int order) {
  if (order == kBigEndian) return {Bytes::value_type(value >> 24), Bytes::value_type(value >> 16),
                                   Bytes::value_type(value >> 8), Bytes::value_type(value)};
  return {Bytes::value_type(value), Bytes::value_type(value >> 8), Bytes::value_type(value >> 16),
          Bytes::value_type(value >> 24)};
}

// Language data: word 0, word 1, the language word, word 3, then extra bytes.
Bytes LanguageData(uint32_t word0, uint32_t languageWord, int order, size_t extraBytes = 0) {
  Bytes bytes = Word(word0, order);
  // The language word lands at bytes 8 to 11. The words around it consist of eight different
  // bytes, so a swapped or shifted write-back cannot pass for the original.
  for (const Bytes& word : {Word(0x11223344u, order), Word(languageWord, order), Word(0x55667788u, order)})
    bytes.insert(bytes.end(), word.begin(), word.end());
  // Extra bytes count up from 0x80, so 24 of them run to 0x97 and a cut or displaced tail shows in
  // a comparison.
  for (size_t i = 0; i < extraBytes; ++i) bytes.push_back(static_cast<unsigned char>(0x80 + i));
  return bytes;
}

// Call it after StartSession, which empties the store. The check is an EXPECT because the ASSERT
// macros need a function returning void.
int AddLanguageRecord(const Bytes& bytes, int type = 5) {
  const int identifier = zethost::AddRecord(type);
  EXPECT_NE(zethost::SetRecordData(identifier, kKey0, kKey1, bytes), 0);
  return identifier;
}

// Each test starts in a "1252" session. Tests that need a language group, or run several cases,
// call StartSession again, which drops the records and context left so far.
class LanguageScan : public ::testing::Test {
 protected:
  void SetUp() override { StartSession("1252"); }
  void TearDown() override { zetv4test::UseDefaultLocale(); }

  // A fresh store and context under a session of the given ANSI code page
  // ("1252": no language group; "932": Japanese).
  static void StartSession(const std::string& codePage) {
    zethost::ResetModelStore();
    zethost::SetCurrentModel(true);
    ASSERT_TRUE(zetv4test::UseAnsiCodePage(codePage)) << codePage;
    ResetModelDataLayer();
    // Six words of four bytes each make up the 24 bytes.
    decale[9] = 6;  // record data start at byte 24
  }

  static int Verlng(int mark, int kind, int order, int& mode, int& error) {
    return verlng(&mark, &kind, &order, &mode, &error);
  }
  // A reference to the live context, not a snapshot: what it shows changes with the next scan or
  // StartSession.
  static const ZETV4ConversionContext& Context() { return ZETV4ModelData.context; }
};

struct RuleCase {
  int kind, mark, order;
  uint32_t languageWord;  // as the model holds it, in its byte order
  int expectedSet;
};

TEST_F(LanguageScan, LanguageOfTheFirstRecordRefinesTheSourceSet) {
  // The set number sits in the mark from bit 1 upwards, so set 3 is written as 6.
  const int markSet3 = 3 << 1;
  // With mark 0, kind 2 starts from set 1 and kind 1 from set 2. Groups 1 to 4 turn set 1 into 12,
  // 14, 15 and 82, while 0 and 5 leave it. Set 3 becomes 13 for group 1 and stays 3 for group 2.
  // The word 0x81 lacks the flag 0x40 and still reads as group 1.
  const RuleCase cases[] = {
      {2, 0, kLittleEndian, 1, 12},       {2, 0, kLittleEndian, 2, 14},       {2, 0, kLittleEndian, 3, 15},
      {2, 0, kLittleEndian, 4, 82},       {2, 0, kLittleEndian, 5, 1},        {2, 0, kLittleEndian, 0, 1},
      {2, 0, kLittleEndian, 0x81, 12},    // bits above the flag are not the group
      {1, 0, kLittleEndian, 1, 2},        // EBCDIC-PV is never changed
      {2, markSet3, kLittleEndian, 1, 13}, {2, markSet3, kLittleEndian, 2, 3},
      {2, 0, kBigEndian, 1, 12},          {2, 0, kBigEndian, 4, 82},          {2, markSet3, kBigEndian, 1, 13},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mark " << c.mark << " order " << c.order << " word "
                                    << c.languageWord);
    // A fresh store for each case: the first usable record decides the set, so one left from the
    // case before would decide this one too.
    StartSession("1252");
    AddLanguageRecord(LanguageData(1, c.languageWord, c.order));
    int mode = -1, error = -1;
    EXPECT_EQ(Verlng(c.mark, c.kind, c.order, mode, error), 0);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(Context().sourceSet, c.expectedSet);
    EXPECT_EQ(Context().sourceByteOrder, c.order);
    EXPECT_EQ(Context().sourceRealFormat, c.kind == 1 ? 1 : 2);
    // Only the low bit is tested, which a flag stored as -1 also satisfies.
    EXPECT_EQ(Context().v4ToV5 & 1, 1);
    EXPECT_EQ(mode, Context().conversionMode);
    EXPECT_TRUE(zethost::ModdatCalls().empty());
  }
}

TEST_F(LanguageScan, LanguageWordIsReadInTheModelsByteOrder) {
  // The bytes 00 00 00 01 are group 1 in a big-endian model; read as a
  // little-endian word they would be 0x01000000, group 0.
  AddLanguageRecord(LanguageData(1, 1, kBigEndian));
  int mode, error;
  ASSERT_EQ(Verlng(0, 2, kBigEndian, mode, error), 0);
  EXPECT_EQ(Context().sourceSet, 12);

  StartSession("1252");
  // Here the data and the stated order disagree: the bytes 01 00 00 00 read big-endian are
  // 0x01000000, group 0, and the set stays 1. Word 0 is nonzero in either order, so the record is
  // not passed over for that.
  AddLanguageRecord(LanguageData(1, 1, kLittleEndian));
  ASSERT_EQ(Verlng(0, 2, kBigEndian, mode, error), 0);
  EXPECT_EQ(Context().sourceSet, 1);
}

TEST_F(LanguageScan, LaterRecordsFindTheSetAlreadyDecided) {
  // Group 2 gives set 14. A result of 12 would mean that the second record had been applied.
  AddLanguageRecord(LanguageData(1, 2, kLittleEndian));
  AddLanguageRecord(LanguageData(1, 1, kLittleEndian));
  int mode, error;
  ASSERT_EQ(Verlng(0, 2, kLittleEndian, mode, error), 0);
  EXPECT_EQ(Context().sourceSet, 14);
}

// Each of these records, naming Japanese, is passed over; the Korean record
// after it shows that the scan goes on.
TEST_F(LanguageScan, RecordsWithoutUsableLanguageDataArePassedOver) {
  struct Case {
    const char* what;
    void (*add)();
  };
  // The lambdas capture nothing and so convert to plain function pointers. The last case holds 1
  // in word 0, so it is its length of eight bytes, ending before the language word, that rules it
  // out.
  const Case cases[] = {
      {"word 0 zero", [] { AddLanguageRecord(LanguageData(0, 1, kLittleEndian)); }},
      {"type 128", [] { AddLanguageRecord(LanguageData(1, 1, kLittleEndian), 128); }},
      {"type 300", [] { AddLanguageRecord(LanguageData(1, 1, kLittleEndian), 300); }},
      {"data under another key",
       [] { zethost::SetRecordData(zethost::AddRecord(5), kKey0, kKey1 + 1, LanguageData(1, 1, kLittleEndian)); }},
      {"no data at all", [] { zethost::AddRecord(5); }},
      {"shorter than three words", [] { AddLanguageRecord(Bytes{1, 0, 0, 0, 0, 0, 0, 0}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartSession("932");
    c.add();
    AddLanguageRecord(LanguageData(1, 2, kLittleEndian));
    int mode, error;
    EXPECT_EQ(Verlng(0, 2, kLittleEndian, mode, error), 0);
    EXPECT_EQ(error, 0);
    // 12 would mean the Japanese record was used, and 1 that the scan stopped at it.
    EXPECT_EQ(Context().sourceSet, 14);
    EXPECT_TRUE(zethost::ModdatCalls().empty());
  }
}

TEST_F(LanguageScan, FlaggedRecordIsLeftAloneInSessionWithoutLanguageGroup) {
  // 0x41 is the flag 0x40 plus group 1. Unflagged, the record would have given set 12.
  const Bytes bytes = LanguageData(1, 0x41, kLittleEndian);
  const int record = AddLanguageRecord(bytes);
  int mode, error;
  ASSERT_EQ(Verlng(0, 2, kLittleEndian, mode, error), 0);
  EXPECT_EQ(Context().sourceSet, 1);
  EXPECT_TRUE(zethost::ModdatCalls().empty());
  EXPECT_EQ(zethost::RecordData(record, kKey0, kKey1), bytes);
}

struct WriteBackCase {
  int order;
  uint32_t languageWord;  // with the flag
  uint32_t written;       // as stored back
};

// The flag is cleared in the byte that holds it in the model's byte order;
// every other byte goes back as it was.
TEST_F(LanguageScan, FlaggedRecordIsStoredBackWithTheFlagCleared) {
  // The flag is in byte 8 of a little-endian record and in byte 11 of a big-endian one. The 0x7F
  // at the other end also contains bit 0x40, so clearing the wrong byte would leave 0x3F there.
  const WriteBackCase cases[] = {
      {kLittleEndian, 0x7F000041u, 0x7F000001u},
      {kBigEndian, 0x7F000041u, 0x7F000001u},
      {kBigEndian, 0x40404040u, 0x40404000u},
  };
  for (const WriteBackCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "order " << c.order << " word " << std::hex << c.languageWord);
    StartSession("932");
    const int record = AddLanguageRecord(LanguageData(1, c.languageWord, c.order));
    int mode, error = -1;
    ASSERT_EQ(Verlng(0, 2, c.order, mode, error), 0);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(Context().sourceSet, 1);  // a flagged record does not decide the set

    const Bytes expected = LanguageData(1, c.written, c.order);
    ASSERT_EQ(zethost::ModdatCalls().size(), 1u);
    const zethost::ModdatCall& call = zethost::ModdatCalls()[0];
    EXPECT_EQ(call.identifier, record);
    EXPECT_EQ(call.key[0], kKey0);
    EXPECT_EQ(call.key[1], kKey1);
    // The length counts units of eight bytes: 16 bytes make 2, and the 40 bytes of the long record
    // below make 5.
    EXPECT_EQ(call.length, 2);
    EXPECT_EQ(call.bytes, expected);
    EXPECT_EQ(zethost::RecordData(record, kKey0, kKey1), expected);
  }
}

// A record longer than the 16-byte working buffer goes back whole, and the
// data placed after it stay as they are.
TEST_F(LanguageScan, LongFlaggedRecordIsStoredBackWhole) {
  StartSession("932");
  const int record = AddLanguageRecord(LanguageData(1, 0x41, kLittleEndian, 24));
  // 0xEE has bit 0x40 set, so the single moddat call expected below also shows that this record of
  // type 200 is not written back itself.
  const Bytes neighbour(16, 0xEE);
  const int next = AddLanguageRecord(neighbour, 200);
  int mode, error;
  ASSERT_EQ(Verlng(0, 2, kLittleEndian, mode, error), 0);

  const Bytes expected = LanguageData(1, 0x01, kLittleEndian, 24);
  ASSERT_EQ(zethost::ModdatCalls().size(), 1u);
  EXPECT_EQ(zethost::ModdatCalls()[0].length, 5);
  EXPECT_EQ(zethost::ModdatCalls()[0].bytes, expected);
  EXPECT_EQ(zethost::RecordData(record, kKey0, kKey1), expected);
  EXPECT_EQ(zethost::RecordData(next, kKey0, kKey1), neighbour);
}

TEST_F(LanguageScan, FailedWriteBackEndsTheScanWithoutSettingUpTheContext) {
  struct Case {
    const char* what;
    void (*fail)();
    int error;
    size_t moddatCalls;
  };
  // The copy comes before moddat: when it fails, moddat is not called and the error is 1. When
  // moddat fails, its own code is handed on.
  const Case cases[] = {
      {"moddat fails", [] { zethost::SetModdatFailure(zethost::ModdatTooLong); }, zethost::ModdatTooLong, 1},
      {"copy fails", [] { zethost::SetCrccopFailure(true); }, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartSession("932");
    const Bytes bytes = LanguageData(1, 0x41, kLittleEndian);
    const int record = AddLanguageRecord(bytes);
    // Had the scan gone on, this unflagged record would have given set 12.
    AddLanguageRecord(LanguageData(1, 1, kLittleEndian));
    c.fail();
    int mode = -1, error = -1;
    EXPECT_EQ(Verlng(0, 2, kLittleEndian, mode, error), 1);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(Context().sourceSet, ZETV4ContextAtLoad.sourceSet);
    EXPECT_EQ(Context().v4ToV5, 0);
    EXPECT_EQ(zethost::ModdatCalls().size(), c.moddatCalls);
    EXPECT_EQ(zethost::RecordData(record, kKey0, kKey1), bytes);
    // Both failures are switched off whichever was set, so neither reaches the next case. The
    // checks above are EXPECTs, so these lines run even when one fails.
    zethost::SetCrccopFailure(false);
    zethost::SetModdatFailure(0);
  }
}

TEST_F(LanguageScan, BadPlatformKindEndsBeforeAnyRecordIsRead) {
  AddLanguageRecord(LanguageData(1, 1, kLittleEndian));
  int mode = -1, error = -1;
  EXPECT_EQ(Verlng(0, 3, kLittleEndian, mode, error), 1);
  EXPECT_EQ(error, 747);
  EXPECT_EQ(mode, 0);
  for (const std::string& call : zethost::CallsSeen()) EXPECT_NE(call, "reclsu");
  EXPECT_EQ(Context().v4ToV5, 0);
}

TEST_F(LanguageScan, CvtoolwChecksItsArgumentsThenRunsTheScan) {
  AddLanguageRecord(LanguageData(1, 1, kLittleEndian));
  const int bad[][2] = {{3, 2}, {0, 2}, {2, 0}, {2, 3}};  // platform kind, byte order
  for (const auto& arguments : bad) {
    SCOPED_TRACE(testing::Message() << arguments[0] << ", " << arguments[1]);
    // Adding the record may have left calls in the log; from here it holds only what cvtoolw
    // causes.
    zethost::ClearCallLog();
    int mode = 9, error = 0;
    cvtoolw(0, arguments[0], arguments[1], mode, error);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(mode, 9);
    EXPECT_TRUE(zethost::CallsSeen().empty());
    EXPECT_EQ(memcmp(&Context(), &ZETV4ContextAtLoad, sizeof Context()), 0);
  }

  zethost::ClearCallLog();
  // Starting both at 9 shows that an accepted call writes them, whereas the rejected calls above
  // leave mode at 9.
  int mode = 9, error = 9;
  cvtoolw(0, 2, kLittleEndian, mode, error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(Context().sourceSet, 12);
  ASSERT_FALSE(zethost::CallsSeen().empty());
  EXPECT_EQ(zethost::CallsSeen().front(), "igraplus");
}

}  // namespace
