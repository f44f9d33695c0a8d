// The legacy-runtime stand-in: records built through the store's API, read and
// written back through the runtime's procedural interface; hooks, the current
// model, the byte copy and the common blocks.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "ZETLegacyModelStore.h"

namespace {

using Bytes = std::vector<unsigned char>;

// First in the file, so that it sees the process as it starts even when the
// whole program runs at once.
TEST(CallLog, IsOffUntilATestTurnsItOnAndThenBounded) {
  unsigned char bytes[8] = {};
  int count = 8, status = 0;
  // Nothing has cleared the log or reset the store yet, so logging is still in its initial state,
  // off, and 2000 calls leave no entry.
  for (int i = 0; i < 1000; ++i) {
    cvtdbg_set(bytes, &count, "R", &status, 1, 1);
    crccop(bytes, &count, bytes, 1, 1);
  }
  EXPECT_TRUE(zethost::CallsSeen().empty()) << "a program on the stand-in does not grow per call";
  EXPECT_TRUE(zethost::DebugHookCalls().empty());

  // Clearing the log also turns logging on, which the counts below depend on.
  zethost::ClearCallLog();
  // A cvtdbg_set call goes into both the hook log and the list of calls seen. Each log stops at
  // the limit and drops the last 100 entries, so 200 are counted as not logged.
  const size_t calls = zethost::kCallLogLimit + 100;
  for (size_t i = 0; i < calls; ++i) cvtdbg_set(bytes, &count, "R", &status, 1, 1);
  EXPECT_EQ(zethost::DebugHookCalls().size(), zethost::kCallLogLimit);
  EXPECT_EQ(zethost::CallsSeen().size(), zethost::kCallLogLimit);
  EXPECT_EQ(zethost::CallsNotLogged(), 200u) << "100 past each of the two logs";

  // With logging off a call is neither stored nor counted as dropped, so the counter stays at 200
  // although the logs are full.
  zethost::SetCallLogging(false);
  cvtdbg_set(bytes, &count, "R", &status, 1, 1);
  EXPECT_EQ(zethost::CallsNotLogged(), 200u);
  EXPECT_EQ(zethost::DebugHookCalls().size(), zethost::kCallLogLimit) << "what was logged stays";
  zethost::ResetModelStore();
  EXPECT_TRUE(zethost::CallsSeen().empty());
  EXPECT_EQ(zethost::CallsNotLogged(), 0u);
  cvtdbg_set(bytes, &count, "R", &status, 1, 1);
  EXPECT_EQ(zethost::DebugHookCalls().size(), 1u) << "a reset turns logging on";
}

class ModelStore : public ::testing::Test {
 protected:
  // The store is shared by the whole process. Resetting it first gives identifiers from 1, zeroed
  // blocks and an empty log with logging on, which the exact counts and addresses in these tests
  // need.
  void SetUp() override { zethost::ResetModelStore(); }
  void TearDown() override { zethost::ResetModelStore(); }
};

// Values count up from first and wrap at 256, so Sequence(16, 200) holds 200 to 215.
Bytes Sequence(size_t count, unsigned char first) {
  Bytes bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(first + i);
  return bytes;
}

TEST_F(ModelStore, BlocksHaveTheirDocumentedSizesAndAlignment) {
  EXPECT_EQ(sizeof data, 4u * 1024 * 1024);
  EXPECT_EQ(sizeof decale, 16u * 8);
  EXPECT_EQ(sizeof toler, 64u * 1024);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 8, 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(toler) % 8, 0u);
}

TEST_F(ModelStore, RecordsScanInOrderOfIdentifier) {
  // The argument is the record's type; the identifier is assigned by the store and returned.
  int first = zethost::AddRecord(12);
  int second = zethost::AddRecord(34);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  std::vector<std::pair<int, int>> seen;
  // Identifier 0 starts the scan. The same variable is passed as input and output, so each answer
  // becomes the position from which the next call continues.
  int identifier = 0, type = 0, other = -1;
  while (reclsu(&identifier, &identifier, &type, &other) == 0) seen.emplace_back(identifier, type);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 12}, {2, 34}}));
  EXPECT_EQ(identifier, 2) << "the last answer stays when none follows";
  zethost::ResetModelStore();
  identifier = 0;
  EXPECT_EQ(reclsu(&identifier, &identifier, &type, &other), 1);
}

TEST_F(ModelStore, DataStandAfterTheOffsetOfDecaleNine) {
  // decale[9] counts 4-byte words, so 10 puts the start at byte 40. It is set before any data is
  // added, because the addresses are relative to it.
  decale[9] = 10;  // the record areas begin at byte 40
  int record = zethost::AddRecord(1);
  Bytes first = Sequence(16, 1);
  Bytes second = Sequence(5, 100);  // padded to 8 bytes
  EXPECT_EQ(zethost::SetRecordData(record, 3, 4, first), 1);
  // Addresses count 8-byte units from 1. The first 16 bytes take units 1 and 2, so the next data
  // begin at 3.
  EXPECT_EQ(zethost::SetRecordData(record, 5, 6, second), 3);
  const int key[2] = {5, 6};
  int address = 0, length = 0;
  ASSERT_EQ(adres1(&record, key, &address, &length), 0);
  EXPECT_EQ(address, 3);
  EXPECT_EQ(length, 1);
  // With the values above this is 40 + 8 * (3 - 1) = byte 56, directly after the first 16 bytes.
  const unsigned char* where = data + 4 * decale[9] + 8 * (address - 1);
  EXPECT_EQ(Bytes(where, where + 8), (Bytes{100, 101, 102, 103, 104, 0, 0, 0}));
  EXPECT_EQ(Bytes(data + 40, data + 56), first);
  EXPECT_EQ(zethost::RecordData(record, 5, 6), (Bytes{100, 101, 102, 103, 104, 0, 0, 0}));

  const int otherKey[2] = {5, 7};
  // An unknown key in a known record and an unknown record both make adres1 return 1; storing into
  // an unknown record gives address 0.
  EXPECT_EQ(adres1(&record, otherKey, &address, &length), 1);
  int missing = 9;
  EXPECT_EQ(adres1(&missing, key, &address, &length), 1);
  EXPECT_EQ(zethost::SetRecordData(missing, 0, 0, first), 0);
}

TEST_F(ModelStore, ModdatWritesBackAndIsLogged) {
  int record = zethost::AddRecord(1);
  zethost::SetRecordData(record, 1, 2, Sequence(24, 0));
  const int key[2] = {1, 2};
  int address = 0, length = 0;
  ASSERT_EQ(adres1(&record, key, &address, &length), 0);
  Bytes buffer = Sequence(16, 200);
  // The length is in 8-byte units, so 2 stands for the 16 bytes of buffer. Starting error at -1
  // shows that a successful call stores 0 there.
  int writeLength = 2, zero = 0, error = -1;
  EXPECT_EQ(moddat(&record, key, &writeLength, buffer.data(), &zero, &address, &error), 0);
  EXPECT_EQ(error, 0);
  // The record held 24 bytes and now reads back as 16: a shorter write also shortens the stored
  // length.
  EXPECT_EQ(zethost::RecordData(record, 1, 2), buffer);
  ASSERT_EQ(zethost::ModdatCalls().size(), 1u);
  const zethost::ModdatCall& call = zethost::ModdatCalls()[0];
  EXPECT_EQ(call.identifier, record);
  EXPECT_EQ(call.key[0], 1);
  EXPECT_EQ(call.key[1], 2);
  EXPECT_EQ(call.length, 2);
  EXPECT_EQ(call.address, address);
  EXPECT_EQ(call.bytes, buffer);

  // Written back from its own place in the data block, as converted in place.
  unsigned char* inPlace = data + 8 * (address - 1);
  // Source and destination are the same bytes here, so the write must cope with a buffer that lies
  // inside the data block.
  inPlace[0] = 0xEE;
  // Three units are accepted again after the shorter write, so the limit is the room first given
  // to the data, not its current length.
  writeLength = 3;
  EXPECT_EQ(moddat(&record, key, &writeLength, inPlace, &zero, &address, &error), 0);
  EXPECT_EQ(zethost::RecordData(record, 1, 2)[0], 0xEE);
  EXPECT_EQ(zethost::RecordData(record, 1, 2).size(), 24u);
}

TEST_F(ModelStore, ModdatFailuresGiveTheirReason) {
  int record = zethost::AddRecord(1);
  // 16 bytes make two units, which is why a length of 3 is the too-long case below.
  int address = zethost::SetRecordData(record, 1, 2, Sequence(16, 0));
  const int key[2] = {1, 2};
  const int noKey[2] = {9, 9};
  Bytes buffer(64, 0xAB);
  int zero = 0, missing = 42;
  struct Case {
    const int* identifier;
    const int* key;
    int length;
    const void* buffer;
    int reason;
  } cases[] = {
      {&missing, key, 1, buffer.data(), zethost::ModdatNoRecord},
      {&record, noKey, 1, buffer.data(), zethost::ModdatNoData},
      {&record, key, 3, buffer.data(), zethost::ModdatTooLong},
      {&record, key, -1, buffer.data(), zethost::ModdatBadArgument},
      {&record, key, 1, nullptr, zethost::ModdatBadArgument},
      {nullptr, key, 1, buffer.data(), zethost::ModdatBadArgument},
  };
  // Every refusal returns 1, and the reason is found only through error, which is reset for each
  // case so that an old value cannot pass.
  for (const Case& c : cases) {
    int error = 0;
    EXPECT_EQ(moddat(c.identifier, c.key, &c.length, c.buffer, &zero, &address, &error), 1) << c.reason;
    EXPECT_EQ(error, c.reason);
  }
  // The forced failure applies to arguments that would otherwise succeed, and its number is handed
  // back as the reason.
  zethost::SetModdatFailure(77);
  int error = 0, length = 1;
  EXPECT_EQ(moddat(&record, key, &length, buffer.data(), &zero, &address, &error), 1);
  EXPECT_EQ(error, 77);
  EXPECT_EQ(zethost::RecordData(record, 1, 2), Sequence(16, 0)) << "nothing was written";
  // Refused calls are logged too: six from the table and the forced one. A failed call carries no
  // bytes.
  EXPECT_EQ(zethost::ModdatCalls().size(), 7u);
  EXPECT_TRUE(zethost::ModdatCalls().back().bytes.empty());
}

TEST_F(ModelStore, CurrentModelAndHooks) {
  int which = 1;
  VELTAEntity* entity = nullptr;
  // Without a current model igraplus returns nonzero and leaves the entity pointer null.
  EXPECT_NE(igraplus(&which, &entity), 0);
  EXPECT_EQ(entity, nullptr);
  // The second argument is the value that GetBasic later returns.
  zethost::SetCurrentModel(true, 5);
  ASSERT_EQ(igraplus(&which, &entity), 0);
  ASSERT_NE(entity, nullptr);
  VELTAModel* model = entity->IsOfModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetBasic(), 5);

  int word = 0;
  dectol(&word);
  coptol();
  int status = 3, count = 12;
  double array[2] = {0, 0};
  cvtdbg_set(array, &count, "R", &status, 1, 1);
  ASSERT_EQ(zethost::DebugHookCalls().size(), 1u);
  const zethost::DebugHookCall& call = zethost::DebugHookCalls()[0];
  EXPECT_EQ(call.array, array);
  EXPECT_EQ(call.byteCount, 12);
  EXPECT_EQ(call.tag, 'R');
  // The hook log keeps the caller's status pointer as well as the value read through it at the
  // time of the call, so a later change of status does not alter statusAtCall.
  EXPECT_EQ(call.status, &status);
  EXPECT_EQ(call.statusAtCall, 3);
  // The list is in call order and includes the first igraplus, which failed. The zethost control
  // calls do not appear in it.
  EXPECT_EQ(zethost::CallsSeen(), (std::vector<std::string>{"igraplus", "igraplus", "IsOfModel", "GetBasic",
                                                              "dectol", "coptol", "cvtdbg_set"}));
  zethost::ClearCallLog();
  EXPECT_TRUE(zethost::CallsSeen().empty());
  EXPECT_TRUE(zethost::DebugHookCalls().empty());
}

TEST_F(ModelStore, CrccopCopiesOverlappingBytesAndRefusesBadArguments) {
  unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  int count = 6;
  // The ranges overlap by four bytes. The copy must act as if the source were read first; a plain
  // forward byte loop would repeat 1, 2 to the end.
  EXPECT_EQ(crccop(bytes, &count, bytes + 2, 1, 1), 0);
  EXPECT_EQ(Bytes(bytes, bytes + 8), (Bytes{1, 2, 1, 2, 3, 4, 5, 6}));
  int negative = -1, zero = 0;
  EXPECT_EQ(crccop(bytes, &negative, bytes + 1), 1);
  EXPECT_EQ(crccop(nullptr, &count, bytes), 1);
  EXPECT_EQ(crccop(bytes, &count, nullptr), 1);
  EXPECT_EQ(crccop(bytes, nullptr, bytes), 1);
  // A count of zero is a valid copy of nothing, unlike a negative count or a null pointer.
  EXPECT_EQ(crccop(bytes, &zero, bytes + 1), 0);
  zethost::SetCrccopFailure(true);
  EXPECT_EQ(crccop(bytes, &count, bytes + 1), 1);
  // A copy would have put bytes[0], which is 1, here.
  EXPECT_EQ(bytes[1], 2) << "a failing copy writes nothing";
  zethost::SetCrccopFailure(false);
  EXPECT_EQ(crccop(bytes, &count, bytes + 1), 0);
}

TEST_F(ModelStore, ResetEmptiesEverything) {
  // decale[9] is 0 after the fixture's reset, so this data starts at data[0] and the 0xFF there
  // must be gone after the reset below.
  zethost::SetRecordData(zethost::AddRecord(1), 0, 0, Bytes(8, 0xFF));
  toler[100] = 1;
  decale[4] = 7;
  zethost::SetCurrentModel(true);
  zethost::SetModdatFailure(3);
  zethost::SetCrccopFailure(true);
  zethost::ResetModelStore();
  EXPECT_EQ(data[0], 0);
  EXPECT_EQ(toler[100], 0);
  EXPECT_EQ(decale[4], 0);
  EXPECT_EQ(zethost::AddRecord(1), 1) << "identifiers start again";
  VELTAEntity* entity = nullptr;
  int which = 1;
  // The current model set above is forgotten, so igraplus fails again.
  EXPECT_NE(igraplus(&which, &entity), 0);
  unsigned char a = 1, b = 0;
  int one = 1;
  // Success here shows that the forced copy failure was cleared as well.
  EXPECT_EQ(crccop(&a, &one, &b), 0);
  EXPECT_TRUE(zethost::ModdatCalls().empty());
}

}  // namespace
