// Setting up the conversion context for reading (trcinit, cvtinit) and for
// writing (trcv5v4init, cvtv5v4), over sessions of several locales.
#include <string.h>

#include "ContextTestSupport.h"
#include "ZETV4CSInterop.h"

namespace {

int ReadSetup(int source, int realFormat, int byteOrder, int& error) {
  int mode = -7;
  error = -7;
  EXPECT_EQ(trcinit(&source, &realFormat, &byteOrder, &mode, &error), 0);
  return mode;
}

int WriteSetup(int target, int realFormat, int byteOrder, int& error) {
  int mode = -7;
  error = -7;
  EXPECT_EQ(trcv5v4init(&target, &realFormat, &byteOrder, &mode, &error), 0);
  return mode;
}

struct ReadingCase {
  LocaleAnswer locale;
  int source, realFormat, byteOrder;
  int mode, targetSet;
};

std::ostream& operator<<(std::ostream& os, const ReadingCase& c) {
  return os << "locale " << Locale(c.locale) << " source " << c.source << " formats " << c.realFormat << ","
            << c.byteOrder;
}

class ReadingSetup : public ContextTest, public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(ReadingSetup, DecidesModeAndTarget) {
  const ReadingCase& c = GetParam();
  if (!UseLocale(c.locale)) GTEST_SKIP() << zetv4test::kNoSetAnswers;
  int error = 0;
  EXPECT_EQ(ReadSetup(c.source, c.realFormat, c.byteOrder, error), c.mode);
  EXPECT_EQ(error, 0);

  const ZETV4ConversionContext context = ContextNow();
  EXPECT_EQ(context.headWord, 100);
  EXPECT_EQ(context.conversionMode, c.mode);
  EXPECT_EQ(context.sourceSet, c.source);
  EXPECT_EQ(context.sourceRealFormat, c.realFormat);
  EXPECT_EQ(context.sourceByteOrder, c.byteOrder);
  EXPECT_EQ(context.targetSet, c.targetSet);
  EXPECT_EQ(context.targetRealFormat, 2);
  EXPECT_EQ(context.targetByteOrder, 2);
  EXPECT_EQ(context.presetFlag1, -1);
  EXPECT_EQ(context.presetFlag2, -1);
  EXPECT_EQ(context.presetByte1, -1);
  EXPECT_EQ(context.presetByte2, 0);
  EXPECT_EQ(context.v4ToV5, -1);
}

INSTANTIATE_TEST_SUITE_P(Sessions, ReadingSetup,
                         ::testing::Values(
                             // Session text itself: nothing to do when the formats agree, else a copy.
                             ReadingCase{kWestern1252, 60, 2, 2, 0, 60}, ReadingCase{kWestern1252, 60, 1, 2, 2, 60},
                             ReadingCase{kWestern1252, 60, 2, 1, 2, 60},
                             // Another set is converted to session text.
                             ReadingCase{kWestern1252, 20, 1, 1, 1, 120}, ReadingCase{kWestern1252, 20, 2, 2, 1, 120},
                             // ISO 646 and current-generation text copy on every session.
                             ReadingCase{kWestern1252, 59, 1, 1, 2, 59}, ReadingCase{kWestern1252, 59, 2, 2, 0, 59},
                             ReadingCase{kWestern1252, 120, 1, 1, 2, 120}, ReadingCase{kWestern1252, 120, 2, 2, 0, 120},
                             ReadingCase{kCentral1250, 59, 2, 2, 0, 59},
                             // Set 91 reads the IBM-932 table but is still another set.
                             ReadingCase{kJapanese932, 91, 2, 2, 1, 120}, ReadingCase{kJapanese932, 33, 2, 2, 0, 33},
                             // No check here: an unavailable source is reported by the field routines.
                             ReadingCase{kWestern1252, 34, 1, 1, 1, 120}, ReadingCase{kWestern1252, 0, 7, 9, 1, 120}));

struct WritingCase {
  LocaleAnswer locale;
  int target, realFormat, byteOrder;
  int mode, sourceSet, targetSet, dbcsFlags;
};

std::ostream& operator<<(std::ostream& os, const WritingCase& c) {
  return os << "locale " << Locale(c.locale) << " target " << c.target << " formats " << c.realFormat << ","
            << c.byteOrder;
}

class WritingSetup : public ContextTest, public ::testing::WithParamInterface<WritingCase> {};

TEST_P(WritingSetup, DecidesModeSourceAndSessionFlags) {
  const WritingCase& c = GetParam();
  if (!UseLocale(c.locale)) GTEST_SKIP() << zetv4test::kNoSetAnswers;
  int error = 0;
  EXPECT_EQ(WriteSetup(c.target, c.realFormat, c.byteOrder, error), c.mode);
  EXPECT_EQ(error, 0);

  const ZETV4ConversionContext context = ContextNow();
  EXPECT_EQ(context.headWord, 100);
  EXPECT_EQ(context.conversionMode, c.mode);
  EXPECT_EQ(context.sourceSet, c.sourceSet);
  EXPECT_EQ(context.sourceRealFormat, 2);
  EXPECT_EQ(context.sourceByteOrder, 2);
  EXPECT_EQ(context.targetSet, c.targetSet);
  EXPECT_EQ(context.targetRealFormat, c.realFormat);
  EXPECT_EQ(context.targetByteOrder, c.byteOrder);
  EXPECT_EQ(context.dbcsSessionFlag1, c.dbcsFlags);
  EXPECT_EQ(context.dbcsSessionFlag2, c.dbcsFlags);
  EXPECT_EQ(context.presetFlag1, -1);
  EXPECT_EQ(context.presetByte1, -1);
  EXPECT_EQ(context.presetByte2, 0);
  EXPECT_EQ(context.v4ToV5, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, WritingSetup,
    ::testing::Values(
        // A double-byte session never copies into itself; another target raises the flags.
        WritingCase{kJapanese932, 33, 1, 1, 1, 120, 33, 0}, WritingCase{kJapanese932, 33, 2, 2, 1, 120, 33, 0},
        WritingCase{kJapanese932, 60, 1, 1, 1, 120, 60, -1}, WritingCase{kChinese936, 82, 2, 2, 1, 120, 82, 0},
        WritingCase{kChinese936, 20, 1, 1, 1, 120, 20, -1}, WritingCase{kKorean949, 60, 2, 2, 1, 120, 60, -1},
        // A true ISO 646 session copies into the sets that contain ISO 646.
        WritingCase{kLocaleFails, 60, 1, 1, 2, 60, 60, 0}, WritingCase{kLocaleFails, 60, 2, 2, 0, 60, 60, 0},
        WritingCase{kLocaleFails, 61, 2, 2, 0, 61, 61, 0}, WritingCase{kLocaleFails, 33, 2, 2, 0, 33, 33, 0},
        WritingCase{kLocaleFails, 82, 2, 1, 2, 82, 82, 0}, WritingCase{kLocaleFails, 59, 2, 2, 0, 59, 59, 0},
        WritingCase{kLocaleFails, 20, 1, 1, 1, 120, 20, 0}, WritingCase{kLocaleFails, 5, 2, 2, 1, 120, 5, 0},
        // Set 59 standing in for a code page the locale table lacks: the
        // session text is not ISO 646, so it is converted, never copied.
        WritingCase{kCentral1250, 61, 2, 2, 1, 120, 61, 0}, WritingCase{kCentral1250, 60, 1, 1, 1, 120, 60, 0},
        WritingCase{kCentral1250, 59, 2, 2, 1, 120, 59, 0}, WritingCase{kCyrillic1251, 65, 2, 2, 1, 120, 65, 0},
        // A single-byte session copies into its own set.
        WritingCase{kWestern1252, 60, 2, 2, 0, 60, 60, 0}, WritingCase{kWestern1252, 60, 1, 1, 2, 60, 60, 0},
        WritingCase{kWestern1252, 61, 2, 2, 1, 120, 61, 0},
        // Current-generation text as target: nothing to do with agreeing
        // formats; with others the mode stays 1 on sets that are both 120.
        WritingCase{kWestern1252, 120, 2, 2, 0, 120, 120, 0}, WritingCase{kWestern1252, 120, 1, 1, 1, 120, 120, 0},
        // The target is taken as it comes, also outside the attribute block.
        WritingCase{kWestern1252, 600, 2, 2, 1, 120, 600, 0}, WritingCase{kWestern1252, -3, 2, 2, 1, 120, -3, 0}));

TEST_F(ContextTest, ReadingKeepsTheSessionFlagsOfTheLastWritingSetup) {
  UseLocale(kJapanese932);
  int error = 0;
  WriteSetup(60, 2, 2, error);
  ReadSetup(20, 1, 1, error);
  ZETV4ConversionContext context = ContextNow();
  EXPECT_EQ(context.dbcsSessionFlag1, -1);
  EXPECT_EQ(context.dbcsSessionFlag2, -1);

  WriteSetup(33, 2, 2, error);
  ReadSetup(20, 1, 1, error);
  context = ContextNow();
  EXPECT_EQ(context.dbcsSessionFlag1, 0);
  EXPECT_EQ(context.dbcsSessionFlag2, 0);
}

struct GenericTargetCase {
  int codePageSetting;  // -1: no repository
  int asciiTarget, ebcdicTarget;
};

std::ostream& operator<<(std::ostream& os, const GenericTargetCase& c) {
  return os << "Code_page " << c.codePageSetting;
}

class GenericTargetSetup : public ContextTest, public ::testing::WithParamInterface<GenericTargetCase> {};

// The generic PV sets become trcpv's national sets, not those of the
// interoperability pair table, and the setting is read afresh each time.
TEST_P(GenericTargetSetup, BecomesTheNationalSetOfTheCodePage) {
  const GenericTargetCase& c = GetParam();
  UseLocale(kWestern1252);
  if (c.codePageSetting >= 0) UseCodePageSetting(c.codePageSetting);
  int error = 0;
  EXPECT_EQ(WriteSetup(1, 2, 2, error), 1);
  EXPECT_EQ(ContextNow().targetSet, c.asciiTarget);
  EXPECT_EQ(WriteSetup(2, 1, 1, error), 1);
  EXPECT_EQ(ContextNow().targetSet, c.ebcdicTarget);
  EXPECT_EQ(ZETV4CSInterop::Default_PV_Code_Page,
            c.codePageSetting >= 0 && c.codePageSetting <= 8 ? c.codePageSetting + 1 : 9);
}

INSTANTIATE_TEST_SUITE_P(CodePages, GenericTargetSetup,
                         ::testing::Values(GenericTargetCase{0, 11, 26}, GenericTargetCase{1, 5, 20},
                                           GenericTargetCase{2, 8, 23}, GenericTargetCase{3, 9, 24},
                                           GenericTargetCase{4, 10, 25}, GenericTargetCase{5, 7, 22},
                                           GenericTargetCase{6, 6, 21}, GenericTargetCase{7, 5, 20},
                                           GenericTargetCase{8, 5, 20}, GenericTargetCase{-1, 5, 20},
                                           GenericTargetCase{9, 5, 20}));

TEST_F(ContextTest, GenericTargetFollowsASettingChangedBetweenSetups) {
  UseLocale(kWestern1252);
  int error = 0;
  UseCodePageSetting(0);
  WriteSetup(1, 2, 2, error);
  EXPECT_EQ(ContextNow().targetSet, 11);
  UseCodePageSetting(6);
  WriteSetup(1, 2, 2, error);
  EXPECT_EQ(ContextNow().targetSet, 6);
}

struct ModelCase {
  int platformKind, markWord;
  int result, set, realFormat, error;
};

std::ostream& operator<<(std::ostream& os, const ModelCase& c) {
  return os << "platform " << c.platformKind << " mark " << c.markWord;
}

class ModelSource : public ContextTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(ModelSource, ComesFromMarkAndPlatform) {
  const ModelCase& c = GetParam();
  int set = -7, realFormat = -7, error = -7;
  EXPECT_EQ(trcitm(&c.platformKind, &c.markWord, &set, &realFormat, &error), c.result);
  EXPECT_EQ(error, c.error);
  if (c.result == 0) {
    EXPECT_EQ(set, c.set);
    EXPECT_EQ(realFormat, c.realFormat);
  }
}

INSTANTIATE_TEST_SUITE_P(Marks, ModelSource,
                         ::testing::Values(
                             // No mark (0 or 1): the generic PV set of the platform.
                             ModelCase{2, 0, 0, 1, 2, 0}, ModelCase{1, 0, 0, 2, 1, 0}, ModelCase{2, 1, 0, 1, 2, 0},
                             // A mark of an available set, whatever the bits around the set field hold.
                             ModelCase{1, 66, 0, 33, 1, 0}, ModelCase{2, 66, 0, 33, 2, 0},
                             ModelCase{2, static_cast<int>(0xFFFF0079u), 0, 60, 2, 0},
                             // A mark of an unavailable set counts as none, without an error.
                             ModelCase{1, 8, 0, 2, 1, 0}, ModelCase{2, 68, 0, 1, 2, 0},
                             // A platform that is neither kind.
                             ModelCase{3, 0, 1, 0, 0, 747}, ModelCase{0, 66, 1, 0, 0, 747},
                             ModelCase{-1, 8, 1, 0, 0, 747}));

TEST_F(ContextTest, CvtinitSetsUpReadingFromTheModelsMark) {
  UseLocale(kWestern1252);
  const int mark = 66, kind = 1, byteOrder = 1;
  int mode = -7, error = -7;
  EXPECT_EQ(cvtinit(&mark, &kind, &byteOrder, &mode, &error), 0);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(error, 0);
  const ZETV4ConversionContext context = ContextNow();
  EXPECT_EQ(context.sourceSet, 33);
  EXPECT_EQ(context.sourceRealFormat, 1);
  EXPECT_EQ(context.sourceByteOrder, 1);
  EXPECT_EQ(context.targetSet, 120);
  EXPECT_EQ(context.v4ToV5, -1);
}

TEST_F(ContextTest, CvtinitOnAnUnmarkedAsciiModelOfTheSessionFormatsConverts) {
  UseLocale(kWestern1252);
  const int mark = 0, kind = 2, byteOrder = 2;
  int mode = -7, error = -7;
  EXPECT_EQ(cvtinit(&mark, &kind, &byteOrder, &mode, &error), 0);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(ContextNow().sourceSet, 1);
}

TEST_F(ContextTest, CvtinitWithABadPlatformLeavesTheContextAlone) {
  UseLocale(kWestern1252);
  const ZETV4ConversionContext before = ContextNow();
  const int mark = 66, kind = 3, byteOrder = 1;
  int mode = -7, error = -7;
  EXPECT_EQ(cvtinit(&mark, &kind, &byteOrder, &mode, &error), 1);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(error, 747);
  const ZETV4ConversionContext after = ContextNow();
  EXPECT_EQ(memcmp(&before, &after, sizeof before), 0);
}

struct WritingEntryCase {
  int target, realFormat, byteOrder;
  bool accepted;
};

std::ostream& operator<<(std::ostream& os, const WritingEntryCase& c) {
  return os << "target " << c.target << " formats " << c.realFormat << "," << c.byteOrder;
}

class WritingEntry : public ContextTest, public ::testing::WithParamInterface<WritingEntryCase> {};

TEST_P(WritingEntry, ChecksSetFormatAndByteOrderFirst) {
  const WritingEntryCase& c = GetParam();
  UseLocale(kWestern1252);
  const ZETV4ConversionContext before = ContextNow();
  int mode = -7, error = -7;
  cvtv5v4(c.target, c.realFormat, c.byteOrder, mode, error);
  const ZETV4ConversionContext after = ContextNow();
  if (c.accepted) {
    EXPECT_EQ(error, 0);
    EXPECT_EQ(mode, after.conversionMode);
    EXPECT_EQ(after.targetSet, c.target);
    EXPECT_EQ(after.targetRealFormat, c.realFormat);
    EXPECT_EQ(after.targetByteOrder, c.byteOrder);
  } else {
    EXPECT_EQ(error, 1);
    EXPECT_EQ(mode, -7);
    EXPECT_EQ(memcmp(&before, &after, sizeof before), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, WritingEntry,
                         ::testing::Values(
                             // EBCDIC sets go with IBM reals, every other set with IEEE reals.
                             WritingEntryCase{20, 1, 1, true}, WritingEntryCase{20, 2, 1, false},
                             WritingEntryCase{60, 2, 2, true}, WritingEntryCase{60, 1, 1, false},
                             WritingEntryCase{120, 2, 1, true}, WritingEntryCase{5, 2, 1, true},
                             // Formats and byte orders outside 1 and 2.
                             WritingEntryCase{60, 3, 2, false}, WritingEntryCase{60, 0, 2, false},
                             WritingEntryCase{20, 1, 0, false}, WritingEntryCase{60, 2, 3, false},
                             // The catalogue decides: 34 is catalogued though not available for model data.
                             WritingEntryCase{34, 1, 1, true}, WritingEntryCase{400, 2, 2, false},
                             WritingEntryCase{4, 2, 2, false}, WritingEntryCase{0, 2, 2, false}));

}  // namespace
