// Questions about a set (availability, base coding, single-byte set, national
// set), the set field of a mark word, and the value that majact keeps.
#include "ContextTestSupport.h"
#include "ZETV4CSInterop.h"

namespace {

// In refused rows the last two fields are not compared; the test expects fixed values there
// instead.
struct SetCase {
  int set;
  int error;  // 0 or 745
  int baseCoding, singleByteSet;
};

std::ostream& operator<<(std::ostream& os, const SetCase& c) { return os << "set " << c.set; }

class SetQuery : public ContextTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SetQuery, AnswersFromTheAttributeBlock) {
  const SetCase& c = GetParam();
  const int failed = c.error != 0 ? 1 : 0;
  // The -7 is a value no answer here uses, so an output that was never written can be told from
  // one set to 0.
  int error = -7;
  EXPECT_EQ(trcver(&c.set, &error), failed);
  EXPECT_EQ(error, c.error);

  int base = -7;
  error = -7;
  EXPECT_EQ(trcbas(&c.set, &base, &error), failed);
  EXPECT_EQ(error, c.error);
  EXPECT_EQ(base, failed ? -7 : c.baseCoding);  // unwritten when refused

  int single = -7;
  error = -7;
  EXPECT_EQ(trcsbc(&c.set, &single, &error), failed);
  EXPECT_EQ(error, c.error);
  // On refusal trcsbc writes 0 to its output, whereas trcbas leaves its own alone.
  EXPECT_EQ(single, failed ? 0 : c.singleByteSet);
}

INSTANTIATE_TEST_SUITE_P(Sets, SetQuery,
                         ::testing::Values(SetCase{120, 0, 4, 0}, SetCase{20, 0, 1, 20}, SetCase{60, 0, 4, 60},
                                           SetCase{5, 0, 2, 5}, SetCase{33, 0, 2, 31}, SetCase{12, 0, 2, 1},
                                           SetCase{82, 0, 2, 59}, SetCase{332, 0, 2, 328}, SetCase{1, 0, 2, 1},
                                           // Outside 1..512, empty, or catalogued but not available for model data.
                                           SetCase{0, 745, 0, 0}, SetCase{-1, 745, 0, 0}, SetCase{513, 745, 0, 0},
                                           SetCase{4, 745, 0, 0}, SetCase{512, 745, 0, 0}, SetCase{34, 745, 0, 0},
                                           SetCase{83, 745, 0, 0}, SetCase{46, 745, 0, 0}));

// The set sits in bits 1 to 15 of the mark. Storing 33 gives 33 * 2 = 0x42, and the kept bit 0
// makes it 0x43; the upper half stays 0xFFFF.
TEST_F(ContextTest, MarkWordKeepsTheBitsAroundItsSetField) {
  int error = -7;
  int mark = static_cast<int>(0xFFFF0001u);
  const int set33 = 33;
  EXPECT_EQ(trcwmk(&set33, &mark, &error), 0);
  EXPECT_EQ(static_cast<unsigned>(mark), 0xFFFF0043u);
  EXPECT_EQ(error, 0);

  int read = 0;
  EXPECT_EQ(trcrmk(&mark, &read, &error), 0);
  EXPECT_EQ(read, 33);

  // Replacing a set clears the old field.
  const int set20 = 20;
  // Here all field bits start set and bit 0 is clear. Storing 20 must leave 20 * 2 = 0x28 below
  // the kept 0x8000; merely OR-ing the set in would leave 0xFFFE.
  mark = static_cast<int>(0x8000FFFEu);
  EXPECT_EQ(trcwmk(&set20, &mark, &error), 0);
  EXPECT_EQ(static_cast<unsigned>(mark), 0x80000028u);

  // Bit 16 and bit 0 lie outside the field, so 0x10043 reads as 0x42 / 2 = 33.
  const int mark10043 = 0x10043;
  EXPECT_EQ(trcrmk(&mark10043, &read, &error), 0);
  EXPECT_EQ(read, 33);
}

TEST_F(ContextTest, MarkWordOfAnUnavailableSet) {
  int error = 0;
  int mark = static_cast<int>(0xFFFF0001u);
  const int set4 = 4;
  EXPECT_EQ(trcwmk(&set4, &mark, &error), 1);
  EXPECT_EQ(error, 745);
  // The set is refused before the mark is changed, so a caller's mark survives a failed write.
  EXPECT_EQ(static_cast<unsigned>(mark), 0xFFFF0001u);

  // Reading writes the set even when it is refused.
  const int mark4 = 8;
  int read = 0;
  // Mark 8 holds set 8 / 2 = 4. The caller gets that number along with the error and must look at
  // the result before using it.
  EXPECT_EQ(trcrmk(&mark4, &read, &error), 1);
  EXPECT_EQ(error, 745);
  EXPECT_EQ(read, 4);
}

// The readsSetting field tells whether trcpv should consult the code page setting at all, which is
// separate from whether the set changes.
struct NationalSetCase {
  int set;
  int codePageSetting;  // -1: no repository
  int nationalSet;
  bool readsSetting;
};

std::ostream& operator<<(std::ostream& os, const NationalSetCase& c) {
  return os << "set " << c.set << " Code_page " << c.codePageSetting;
}

class NationalSet : public ContextTest, public ::testing::WithParamInterface<NationalSetCase> {};

TEST_P(NationalSet, MapsOnlyTheGenericSets) {
  const NationalSetCase& c = GetParam();
  if (c.codePageSetting >= 0) UseCodePageSetting(c.codePageSetting);
  int national = -7;
  trcpv(&c.set, &national);
  EXPECT_EQ(national, c.nationalSet);
  // Reading the setting stores it plus one, so even setting 0 leaves a nonzero word. A zero word
  // therefore means that the setting was not read, provided it was zero before the call.
  EXPECT_EQ(ZETV4CSInterop::Default_PV_Code_Page != 0, c.readsSetting);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, NationalSet,
    ::testing::Values(
        // Code pages 6, 7 and 8 give other sets than the interoperability pair table.
        NationalSetCase{1, 5, 7, true}, NationalSetCase{2, 5, 22, true}, NationalSetCase{1, 6, 6, true},
        NationalSetCase{2, 6, 21, true}, NationalSetCase{1, 7, 5, true}, NationalSetCase{2, 7, 20, true},
        NationalSetCase{1, 0, 11, true}, NationalSetCase{2, -1, 20, true},
        // Other code-page-dependent sets read the setting and stay.
        NationalSetCase{3, 7, 3, true}, NationalSetCase{12, 0, 12, true}, NationalSetCase{28, 0, 28, true},
        // Sets that do not depend on the code page, and numbers outside the block.
        NationalSetCase{20, 0, 20, false}, NationalSetCase{60, 0, 60, false}, NationalSetCase{120, 0, 120, false},
        NationalSetCase{0, 0, 0, false}, NationalSetCase{-2, 0, -2, false}, NationalSetCase{513, 0, 513, false},
        NationalSetCase{2147483647, 0, 2147483647, false}));

// The stored word is no cache: after the setting goes from 0 to 3, the next call must answer 9 for
// set 1 and store 3 + 1 = 4.
TEST_F(ContextTest, NationalSetRefreshesTheStoredCodePage) {
  UseCodePageSetting(0);
  const int generic = 1;
  int national = 0;
  trcpv(&generic, &national);
  EXPECT_EQ(ZETV4CSInterop::Default_PV_Code_Page, 1);
  UseCodePageSetting(3);
  trcpv(&generic, &national);
  EXPECT_EQ(national, 9);
  EXPECT_EQ(ZETV4CSInterop::Default_PV_Code_Page, 4);
}

// A zero flag fetches and a nonzero flag stores. The first fetch expects 0, so it depends on no
// other value having been stored before it in the same process.
TEST_F(ContextTest, MajactKeepsOneValue) {
  const short store = 1, fetch = 0;
  short value = 99;
  majact(&fetch, &value);
  EXPECT_EQ(value, 0);

  value = 7;
  majact(&store, &value);
  // Cleared so that the 7 can only come back from the kept value, not from the caller's own
  // variable.
  value = 0;
  majact(&fetch, &value);
  EXPECT_EQ(value, 7);

  // Any test for a flag equal to 1 or above 0 would miss this store; -300 also shows that the sign
  // is kept.
  const short negativeFlag = -1;
  value = -300;
  majact(&negativeFlag, &value);
  value = 0;
  majact(&fetch, &value);
  EXPECT_EQ(value, -300);
}

}  // namespace
