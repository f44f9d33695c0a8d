// Character arrays converted in place under the conversion context (cvtcrc,
// crcabe, cvtcoc, cvtcos), and the byte and unused-area entries, with the
// conversion debug hook calls they make.
#include <string.h>

#include "CharacterFieldTestSupport.h"

namespace {

using ArrayEntry = int (*)(char*, const int*, size_t);

// Gives crcabe the ArrayEntry signature by filling in its extra leading argument, so the loops can
// run it beside the other three. Tests also compare entry pointers with this wrapper, not with
// crcabe itself.
int CallCrcabe(char* array, const int* length, size_t arrayLength) {
  const int unused = 12345;
  return crcabe(&unused, array, length, arrayLength);
}

// The name is streamed into the expectations, since a failure inside a loop would not otherwise
// tell which entry it belongs to.
struct NamedEntry {
  const char* name;
  ArrayEntry entry;
  bool announces;  // calls the debug hook with tag "C"
};
const NamedEntry kCvtcrc{"cvtcrc", cvtcrc, true};
const NamedEntry kCrcabe{"crcabe", CallCrcabe, false};
const NamedEntry kCvtcoc{"cvtcoc", cvtcoc, true};
const NamedEntry kCvtcos{"cvtcos", cvtcos, true};
// An entry added here joins each loop over kAllEntries. The tests that compute converts from
// cvtcrc and CallCrcabe would then expect the new entry to leave the array alone.
const NamedEntry kAllEntries[] = {kCvtcrc, kCrcabe, kCvtcoc, kCvtcos};

// Holds copies taken right after one call, so a later run cannot change what a test compares.
struct ArrayRun {
  int result;
  Bytes array;
  std::vector<zethost::DebugHookCall> hookCalls;
  int statusAfter;  // the entry's status word, read through the hook's pointer
};

// Takes the array by value, so the caller's bytes stay as the original to compare with. The byte
// count goes in through the pointer, while the last argument stays 1 whatever the size. Clearing
// the log first means the recorded hook calls belong to this run alone.
ArrayRun RunEntry(const NamedEntry& entry, Bytes array) {
  zethost::ClearCallLog();
  const int length = static_cast<int>(array.size());
  ArrayRun run{};
  run.result = entry.entry(reinterpret_cast<char*>(array.data()), &length, 1);
  run.array = array;
  run.hookCalls = zethost::DebugHookCalls();
  // The word is read now because the hook hands out a pointer, and a later call can set the word
  // anew. Without a hook call there is no pointer to follow, and -1 stands for that, as in each
  // crcabe run.
  run.statusAfter = run.hookCalls.empty() ? -1 : *run.hookCalls.back().status;
  return run;
}

// Checks both sides of the announces flag: no hook call at all, or exactly one with the full byte
// count.
void ExpectAnnounced(const NamedEntry& entry, const ArrayRun& run, size_t bytes) {
  if (!entry.announces) {
    EXPECT_TRUE(run.hookCalls.empty()) << entry.name;
    return;
  }
  // ASSERT leaves only this helper when the count is wrong. That keeps hookCalls[0] from being
  // read on an empty list, while the caller's loop goes on to the next entry.
  ASSERT_EQ(run.hookCalls.size(), 1u) << entry.name;
  EXPECT_EQ(run.hookCalls[0].tag, 'C') << entry.name;
  EXPECT_EQ(run.hookCalls[0].byteCount, static_cast<int>(bytes)) << entry.name;
  EXPECT_NE(run.hookCalls[0].status, nullptr) << entry.name;
}

TEST_F(CharacterFieldTest, EbcdicSourceIsConvertedByEveryEntry) {
  ReadSetup(20, 1, 1);
  for (const NamedEntry& entry : kAllEntries) {
    const ArrayRun run = RunEntry(entry, Ebcdic037Of("Shaft 7 "));
    EXPECT_EQ(run.result, 0) << entry.name;
    EXPECT_EQ(run.array, BytesOf("Shaft 7 ")) << entry.name;
    ExpectAnnounced(entry, run, 8);
  }
}

// A model without a set mark from an EBCDIC platform reads as EBCDIC-PV, the
// national set of the code page.
TEST_F(CharacterFieldTest, UnmarkedEbcdicModelReadsThroughItsNationalSet) {
  // Mark 0 with platform kind 1 makes the source the generic set 2, which the national mapping
  // then has to turn into a real EBCDIC set before the text can be read.
  const int mark = 0, kind = 1, byteOrder = 1;
  int mode = 0, error = 0;
  ASSERT_EQ(cvtinit(&mark, &kind, &byteOrder, &mode, &error), 0);
  for (const NamedEntry& entry : {kCvtcoc, kCvtcrc}) {
    const ArrayRun run = RunEntry(entry, Ebcdic037Of("PV text"));
    EXPECT_EQ(run.result, 0) << entry.name;
    EXPECT_EQ(run.array, BytesOf("PV text")) << entry.name;
  }
}

TEST_F(CharacterFieldTest, AsciiSourceIsConvertedOnlyByTheGeneralEntries) {
  ReadSetup(5, 2, 2);
  // The tilde makes conversion visible: "a~b " becomes "a_b " when converted. With letters and
  // blanks alone, converted and untouched arrays would look the same.
  const Bytes field = BytesOf("a~b ");
  for (const NamedEntry& entry : kAllEntries) {
    const ArrayRun run = RunEntry(entry, field);
    EXPECT_EQ(run.result, 0) << entry.name;
    // The other two, cvtcoc and cvtcos, still return 0 and still announce the array; they just
    // leave its bytes as they are.
    const bool converts = entry.entry == cvtcrc || entry.entry == CallCrcabe;
    EXPECT_EQ(run.array, converts ? BytesOf("a_b ") : field) << entry.name;  // tilde unmapped
    ExpectAnnounced(entry, run, 4);
  }
}

// The same split as for an ASCII source, in the other direction: cvtcoc and cvtcos report success
// on a writing context without changing the text.
TEST_F(CharacterFieldTest, WritingConvertsOnlyThroughTheGeneralEntries) {
  WriteSetup(20, 1, 1);
  const Bytes field = BytesOf("Back 9");
  for (const NamedEntry& entry : kAllEntries) {
    const ArrayRun run = RunEntry(entry, field);
    EXPECT_EQ(run.result, 0) << entry.name;
    const bool converts = entry.entry == cvtcrc || entry.entry == CallCrcabe;
    EXPECT_EQ(run.array, converts ? Ebcdic037Of("Back 9") : field) << entry.name;
    ExpectAnnounced(entry, run, 6);
  }
}

// The first four fields choose the setup; mode is what that setup must decide.
struct QuietModeCase {
  bool writing;
  int set, realFormat, byteOrder;
  int mode;
};

std::ostream& operator<<(std::ostream& os, const QuietModeCase& c) {
  return os << (c.writing ? "writing " : "reading ") << c.set << " formats " << c.realFormat << "," << c.byteOrder;
}

class QuietMode : public CharacterFieldTest, public ::testing::WithParamInterface<QuietModeCase> {};

// Modes 0 and 2: cvtcrc and crcabe leave the array as it is; cvtcrc does not
// even announce it.
TEST_P(QuietMode, LeavesTheArrayAlone) {
  const QuietModeCase& c = GetParam();
  if (c.writing)
    WriteSetup(c.set, c.realFormat, c.byteOrder);
  else
    ReadSetup(c.set, c.realFormat, c.byteOrder);
  // Checked before any entry runs, so a changed mode decision fails here and not as a puzzling
  // array difference.
  ASSERT_EQ(ContextNow().conversionMode, c.mode);
  // A byte above 0x7F, a NUL, a tilde and an EBCDIC letter code, so that a conversion or a stop at
  // NUL would show.
  const Bytes field = {'x', 0xE9, 0x00, 0x7E, 0xC1};
  for (const NamedEntry& entry : {kCvtcrc, kCrcabe}) {
    const ArrayRun run = RunEntry(entry, field);
    EXPECT_EQ(run.result, 0) << entry.name;
    EXPECT_EQ(run.array, field) << entry.name;
    EXPECT_TRUE(run.hookCalls.empty()) << entry.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, QuietMode,
                         ::testing::Values(QuietModeCase{false, 60, 2, 2, 0}, QuietModeCase{false, 60, 1, 1, 2},
                                           QuietModeCase{false, 59, 1, 1, 2}, QuietModeCase{true, 60, 2, 2, 0},
                                           QuietModeCase{true, 60, 2, 1, 2}));

TEST_F(CharacterFieldTest, UnavailableTargetIsReportedByEveryEntry) {
  Bytes field = BytesOf("ABCD");
  int mode = 0, error = 0;
  // Set 34 passes this setup with error 0, so the failure has to come from the entries: each
  // returns 1, even those that convert nothing when writing.
  cvtv5v4(34, 1, 1, mode, error);
  ASSERT_EQ(error, 0);
  for (const NamedEntry& entry : kAllEntries) {
    const ArrayRun run = RunEntry(entry, field);
    EXPECT_EQ(run.result, 1) << entry.name;
    EXPECT_EQ(run.array, field) << entry.name;
    ExpectAnnounced(entry, run, 4);
    // crcabe makes no hook call, so its statusAfter is -1 and says nothing about the error.
    if (entry.announces) {
      EXPECT_EQ(run.statusAfter, 745) << entry.name;
    }
  }
}

TEST_F(CharacterFieldTest, UnavailableSourceIsReportedByEveryEntry) {
  ReadSetup(83, 2, 2);  // EUC-JP: catalogued, not available for model data
  const Bytes field = BytesOf("ABCD");
  for (const NamedEntry& entry : kAllEntries) {
    const ArrayRun run = RunEntry(entry, field);
    EXPECT_EQ(run.result, 1) << entry.name;
    EXPECT_EQ(run.array, field) << entry.name;
    if (entry.announces) {
      EXPECT_EQ(run.statusAfter, 745) << entry.name;
    }
  }
}

TEST_F(CharacterFieldTest, ErrorsOfTheFieldReachTheStatusWord) {
  // No table file for CPPEUK: the conversion fails and the array is blanked.
  ReadSetup(21, 1, 1);
  ArrayRun run = RunEntry(kCvtcrc, Ebcdic037Of("LOST"));
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.array, BytesOf("    "));
  EXPECT_EQ(run.statusAfter, 4);

  // A failed write-back to an EBCDIC set leaves EBCDIC blanks.
  WriteSetup(21, 1, 1);
  run = RunEntry(kCvtcrc, BytesOf("LOST"));
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.array, Bytes(4, 0x40));
  EXPECT_EQ(run.statusAfter, 4);

  // Mode 1 with both sets 120: no legacy set to convert to.
  WriteSetup(120, 1, 1);
  run = RunEntry(kCvtcrc, BytesOf("KEPT"));
  // Unlike the two failures above, this one is found before the text is touched, so the array
  // keeps its bytes and is not blanked.
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.array, BytesOf("KEPT"));
  EXPECT_EQ(run.statusAfter, 747);

  // A successful conversion sets the word back to 0.
  ReadSetup(20, 1, 1);
  run = RunEntry(kCvtcrc, Ebcdic037Of("OK"));
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.statusAfter, 0);
}

TEST_F(CharacterFieldTest, LengthBelowOneIsRefusedBeforeAnythingElse) {
  ReadSetup(20, 1, 1);
  // Under set 20 these bytes would become "ABCD", so finding them unchanged shows that no
  // conversion ran.
  char array[4] = {'\xC1', '\xC2', '\xC3', '\xC4'};
  for (const NamedEntry& entry : kAllEntries) {
    for (const int length : {0, -1}) {
      // The entry is called directly because RunEntry takes the length from the array size and
      // could never pass -1.
      zethost::ClearCallLog();
      EXPECT_EQ(entry.entry(array, &length, 1), 1) << entry.name;
      EXPECT_TRUE(zethost::DebugHookCalls().empty()) << entry.name;
      EXPECT_EQ(memcmp(array, "\xC1\xC2\xC3\xC4", 4), 0) << entry.name;
    }
  }
}

// These entries take no trailing size argument, so they do not fit ArrayEntry and have a case type
// of their own.
struct AnnounceOnlyCase {
  int (*entry)(void*, const int*);
  char tag;
};

std::ostream& operator<<(std::ostream& os, const AnnounceOnlyCase& c) { return os << "tag " << c.tag; }

class AnnounceOnly : public CharacterFieldTest, public ::testing::WithParamInterface<AnnounceOnlyCase> {};

TEST_P(AnnounceOnly, TouchesNothingInAnyContext) {
  const AnnounceOnlyCase& c = GetParam();
  unsigned char area[6] = {0xC1, 0x00, 0xFF, 0x41, 0x40, 0x20};
  const unsigned char original[6] = {0xC1, 0x00, 0xFF, 0x41, 0x40, 0x20};
  // Round 0 uses the context the fixture leaves, round 1 a reading setup, round 2 a writing setup
  // to set 34. The character entries fail for that target, yet these must still return 0.
  for (int setup = 0; setup < 3; ++setup) {
    if (setup == 1) ReadSetup(20, 1, 1);
    if (setup == 2) WriteSetup(34, 1, 1);
    zethost::ClearCallLog();
    const int count = 6;
    EXPECT_EQ(c.entry(area, &count), 0);
    EXPECT_EQ(memcmp(area, original, 6), 0);
    ASSERT_EQ(zethost::DebugHookCalls().size(), 1u);
    const zethost::DebugHookCall& call = zethost::DebugHookCalls()[0];
    EXPECT_EQ(call.array, area);
    EXPECT_EQ(call.byteCount, 6);
    EXPECT_EQ(call.tag, c.tag);
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, AnnounceOnly,
                         ::testing::Values(AnnounceOnlyCase{cvtbyte, 'L'}, AnnounceOnlyCase{cvtunused, '*'}));

}  // namespace
