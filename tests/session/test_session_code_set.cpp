// The session code set from the locale's default ANSI code page.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "ZETHostControl.h"
#include "ZETV4DataAdminEntries.h"
#include "ZETV5CSSession.h"
#include "session/ZETV4CSSessionState.h"
#include "session/ZETV5CSLocaleTable.h"
#include "support/Environment.h"
#include "support/SessionLocale.h"

namespace {

struct SessionValues {
  int num, type, lang;
};

// Through the entry points, so that they are exercised with the class.
SessionValues ReadSession() {
  // The -7 start values show up in the comparisons if an entry point leaves its argument
  // unwritten.
  SessionValues values = {-7, -7, -7};
  EXPECT_EQ(getsessnum(&values.num), ZETV5CSSession::GetSessionV4Num());
  EXPECT_EQ(getsesstype(&values.type), ZETV5CSSession::GetSessionType());
  EXPECT_EQ(getsesslang(&values.lang), ZETV5CSSession::GetSessionLang());
  return values;
}

// Copying into a string makes the tests compare the text of the name, not its address.
std::u16string SessionName() { return std::u16string(ZETV5CSSession::_V5CSName); }

// Session values are static and the first initialisation sticks, so each test has to start from a
// reset session and the default locale.
class SessionCodeSet : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    ResetSessionState();
    zetv4test::UseDefaultLocale();
  }
};

TEST_F(SessionCodeSet, BeforeInitialisationEverythingIsZero) {
  const SessionValues values = ReadSession();
  EXPECT_EQ(values.num, 0);
  EXPECT_EQ(values.type, 0);
  EXPECT_EQ(values.lang, 0);
  for (int set : {10, 25, 31, 3, 45, 33}) EXPECT_EQ(ZETV5CSSession::IsKeepKATAKANA(set), 0) << set;
  int coding = -7;
  // Unlike the values above, the integer coding is 2 even before initsess has run.
  EXPECT_EQ(getsessintcoding(&coding), 2);
  EXPECT_EQ(coding, 2);
}

TEST_F(SessionCodeSet, CodePageAnswers) {
  struct Case {
    const char* answer;  // nullptr: the locale service fails
    SessionValues expected;
    std::u16string name;
  };
  // The name keeps the answer as given, even where the numbers agree: "949" and "5601" both give
  // 80, 2, 2 but stay apart by name. An unlisted answer gives 59, 1, 0 and the name ISO646.
  const Case cases[] = {
      {"1252", {60, 1, 0}, u"1252"},
      {"932", {33, 2, 1}, u"932"},
      {"936", {82, 2, 4}, u"936"},
      {"949", {80, 2, 2}, u"949"},
      {"5601", {80, 2, 2}, u"5601"},
      {"SJIS", {33, 2, 1}, u"SJIS"},
      {"PCK", {33, 2, 1}, u"PCK"},
      {"iso81", {60, 1, 0}, u"iso81"},
      {"iso85", {65, 1, 0}, u"iso85"},
      {"eucCN", {82, 2, 4}, u"eucCN"},
      {"", {0, 0, 0}, u""},
      // Not listed, differing only in letter case, a prefix, too long, failing.
      {"1250", {59, 1, 0}, u"ISO646"},
      {"0", {59, 1, 0}, u"ISO646"},  // a locale without an ANSI code page (Unicode only)
      {"874", {59, 1, 0}, u"ISO646"},
      {"pck", {59, 1, 0}, u"ISO646"},
      {"EUCKR", {59, 1, 0}, u"ISO646"},
      {"93", {59, 1, 0}, u"ISO646"},
      {"9320", {59, 1, 0}, u"ISO646"},
      {"GB2312", {59, 1, 0}, u"ISO646"},
      {nullptr, {59, 1, 0}, u"ISO646"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer == nullptr ? "(failure)" : c.answer);
    // Without a reset for each row, the first row's code set would stay in force for all the
    // others.
    Reset();
#ifdef _WIN32
    // The null test must come first: UseAnsiCodePage takes a std::string, which cannot be built
    // from a null pointer.
    if (c.answer == nullptr || !zetv4test::UseAnsiCodePage(c.answer)) {
      zetv4test::NoteCaseSkipped(c.answer == nullptr ? std::string("a failing service")
                                                     : std::string("answer \"") + c.answer + "\"");
      continue;
    }
#else
    if (c.answer == nullptr)
      zetv4test::UseFailingLocaleService();
    else
      zetv4test::UseAnsiCodePage(c.answer);
#endif
    // The answer has to be in place before this call, which fixes the session's values.
    initsess();
    const SessionValues values = ReadSession();
    EXPECT_EQ(values.num, c.expected.num);
    EXPECT_EQ(values.type, c.expected.type);
    EXPECT_EQ(values.lang, c.expected.lang);
    EXPECT_EQ(SessionName(), c.name);
  }
}

// Restores a variable of the environment when it goes out of scope.
class SavedVariable {
 public:
  // The value is copied because the pointer from getenv may not survive a later change to the
  // environment. The name is kept only as a pointer, so it must outlive the object; the callers
  // here pass literals.
  explicit SavedVariable(const char* name) : name_(name) {
    const char* value = getenv(name);
    if (value != nullptr) value_ = value;
    // This tells a variable that was set but empty from one that was not set, so the destructor
    // can restore either state.
    wasSet_ = value != nullptr;
  }
  ~SavedVariable() {
    if (wasSet_)
      zetv4test::SetVariable(name_, value_);
    else
      zetv4test::UnsetVariable(name_);
  }

 private:
  const char* name_;
  std::string value_;
  bool wasSet_;
};

// The locale environment as the stand-in's locale service reads it.
TEST_F(SessionCodeSet, LocaleFromTheEnvironment) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows reads the locale from the environment once, when the process starts; the "
                  "environment tests of the Windows build run in processes of their own (LC_ALL)";
#endif
  // The old values are saved before anything is changed, and the destructors put them back however
  // the test body ends.
  SavedVariable all("LC_ALL"), ctype("LC_CTYPE"), lang("LANG");
  struct Case {
    const char* lang;
    SessionValues expected;
  };
  const Case cases[] = {{"ja_JP.UTF-8", {33, 2, 1}}, {"en_US.UTF-8", {60, 1, 0}}, {"C", {59, 1, 0}},
                        {"ko_KR.UTF-8", {80, 2, 2}}, {"zh_CN.UTF-8", {82, 2, 4}}, {"zh_TW.UTF-8", {59, 1, 0}}};
  // LC_ALL and LC_CTYPE take precedence over LANG, so either one would hide the values set in the
  // loop.
  zetv4test::UnsetVariable("LC_ALL");
  zetv4test::UnsetVariable("LC_CTYPE");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    // The reset also drops any code page override, which leaves LANG to decide the answer.
    Reset();
    zetv4test::SetVariable("LANG", c.lang);
    ZETV5CSSession::InitSession();
    const SessionValues values = ReadSession();
    EXPECT_EQ(values.num, c.expected.num);
    EXPECT_EQ(values.type, c.expected.type);
    EXPECT_EQ(values.lang, c.expected.lang);
  }
}

TEST_F(SessionCodeSet, FirstInitialisationDecidesForTheProcess) {
  // Starting from 1 shows that initialisation itself clears the flag.
  ZETV5CSSession::_V5CSKeepKATAKANA = 1;
  zetv4test::UseAnsiCodePage("932");
  initsess();
  EXPECT_EQ(ZETV5CSSession::_V5CSKeepKATAKANA, 0);

  zetv4test::UseAnsiCodePage("1252");
  // A fresh session would give 60, 1, 0 for "1252". The values stay at 33, 2, 1 because the
  // session is already initialised.
  ZETV5CSSession::InitSession();
  const SessionValues values = ReadSession();
  EXPECT_EQ(values.num, 33);
  EXPECT_EQ(values.type, 2);
  EXPECT_EQ(values.lang, 1);
  EXPECT_EQ(SessionName(), u"932");
}

TEST_F(SessionCodeSet, KeepKatakanaOnlyInAJapaneseSession) {
  zetv4test::UseAnsiCodePage("932");
  initsess();
  struct Case {
    int set, keep;
  };
  const Case cases[] = {{10, 1}, {25, 1}, {31, 1}, {3, 1},  {45, 1}, {11, 0},
                        {33, 0}, {1, 0},  {0, 0},  {-1, 0}, {90, 0}, {47, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ZETV5CSSession::IsKeepKATAKANA(c.set), c.keep) << c.set;
    // This returns the result of the latest IsKeepKATAKANA call, so it must follow that call for
    // the same set.
    EXPECT_EQ(ZETV5CSSession::GetIsKeepKATAKANA(), c.keep) << c.set;
    // The set is passed in through a pointer to const, so this argument is input, unlike those of
    // the other entry points.
    const int argument = c.set;
    EXPECT_EQ(getsesskeepkatakana(&argument), c.keep) << c.set;
    EXPECT_EQ(argument, c.set);
  }
  EXPECT_EQ(ZETV5CSSession::IsKeepKATAKANA(10), 1);
  EXPECT_EQ(ZETV5CSSession::IsKeepKATAKANA(11), 0);
  // The earlier 1 for set 10 is gone: only the last query, for set 11, counts.
  EXPECT_EQ(ZETV5CSSession::GetIsKeepKATAKANA(), 0);

  for (const char* answer : {"1252", "936", "949", "1250"}) {
    SCOPED_TRACE(answer);
    // The Japanese session from above would otherwise persist and keep answering 1 for these sets.
    Reset();
    // A failed assertion ends the test here, so the loop below never runs against a locale that
    // was not set.
    ASSERT_TRUE(zetv4test::UseAnsiCodePage(answer));
    initsess();
    for (int set : {10, 25, 31, 3, 45}) {
      EXPECT_EQ(ZETV5CSSession::IsKeepKATAKANA(set), 0) << set;
      EXPECT_EQ(ZETV5CSSession::GetIsKeepKATAKANA(), 0) << set;
    }
  }
}

TEST_F(SessionCodeSet, IntegerCodingIsAlwaysLittleEndian) {
  zetv4test::UseAnsiCodePage("932");
  initsess();
  int coding = 0;
  EXPECT_EQ(getsessintcoding(&coding), 2);
  EXPECT_EQ(coding, 2);
}

TEST_F(SessionCodeSet, NullOutputArgumentsAreNotWritten) {
  zetv4test::UseAnsiCodePage("949");
  initsess();
  // The value still comes back as the return value when there is nowhere to write it.
  EXPECT_EQ(getsessnum(nullptr), 80);
  EXPECT_EQ(getsesstype(nullptr), 2);
  EXPECT_EQ(getsesslang(nullptr), 2);
  EXPECT_EQ(getsessintcoding(nullptr), 2);
  EXPECT_EQ(getsesskeepkatakana(nullptr), 0);
}

// Names longer than the locale service's answer can only be found directly;
// every row must be reachable by the search from both ends.
TEST(LocaleTable, EveryRowIsFoundByItsName) {
  // Comparing with the row number also catches duplicate names, since a search can return only one
  // of the two rows.
  for (int row = 0; row < ZETV5CS_LOCALE_ROWS; ++row)
    EXPECT_EQ(FindLocaleRow(ZETV5CSLocaleTable[row].name), row) << row;
  for (const char16_t* name : {u"iso8859-1", u"ISO88591", u"IBM-EUCTW", u"ISO646", u"1252 ", u"sjis"})
    EXPECT_EQ(FindLocaleRow(name), -1);
  // The search is case-sensitive: this spelling finds row 10, while IBM-EUCTW above finds nothing.
  EXPECT_EQ(FindLocaleRow(u"IBM-eucTW"), 10);
  EXPECT_EQ(ZETV5CSLocaleTable[10].v4Num, 81);
  EXPECT_EQ(ZETV5CSLocaleTable[10].lang, 3);
}

}  // namespace
