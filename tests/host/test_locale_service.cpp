// The locale service stand-in: the environment's locale gives Windows' default
// ANSI code page; "C", "POSIX", unset and unknown locales make it fail. On
// Windows the service is the system's: the locales the tests set give the
// code pages they are taken for, and the session text follows them.
#include <gtest/gtest.h>

#include <string>

#include "HostTestSupport.h"
#include "ZETHostControl.h"
#include "ZETLocaleService.h"
#include "support/Environment.h"
#include "support/SessionLocale.h"

namespace {

// The answer as the library asks for it: 6 code units; "" when the call fails.
std::string AskCodePage(int size = 6) {
  // The buffer holds 16 units, so size must stay at 16 or below. The '#' in front shows whether
  // the call wrote anything there, which matters for an answer that is nothing but a terminator.
  char16_t buffer[16] = {u'#'};
  int written = GetLocaleInfoW(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE, buffer, size);
  // Zero units written means failure. A real answer of "0" is different: it writes two units, the
  // digit and the terminator.
  if (written == 0) return "";
  std::string text;
  // The count includes the terminator, so the loop stops one short: for "1252" written is 5 and
  // units 0 to 3 are copied. The narrowing cast loses nothing on ASCII digits.
  for (int i = 0; i + 1 < written; ++i) text.push_back(static_cast<char>(buffer[i]));
  EXPECT_EQ(buffer[written - 1], 0) << "the answer ends with its terminator";
  return text;
}

// The variable guards are members, so they are built before SetUp and destroyed after TearDown.
// Each test therefore starts with all three variables unset and may call SetVariable freely, since
// the guards put the old values back.
class LocaleService : public ::testing::Test {
 protected:
  void SetUp() override { zetv4test::UseDefaultLocale(); }
  void TearDown() override { zetv4test::UseDefaultLocale(); }
  hosttest::ScopedEnv lcAll_{"LC_ALL", std::nullopt};
  hosttest::ScopedEnv lcCtype_{"LC_CTYPE", std::nullopt};
  hosttest::ScopedEnv lang_{"LANG", std::nullopt};
};

#ifdef _WIN32
// Shared by the three skipped tests below, which keep the same test names on both platforms.
constexpr const char* kEnvironmentIsLinux =
    "the locale service that reads LC_ALL, LC_CTYPE and LANG at every call is Linux's stand-in; Windows "
    "reads the environment once, when the process starts, and has no overrides";

TEST_F(LocaleService, ThreadLocalesGiveTheirDefaultAnsiCodePage) {
  for (const char* codePage :
       {"932", "949", "936", "950", "1252", "1250", "1251", "1253", "1254", "1255", "1256", "1257", "1258", "874"}) {
    ASSERT_TRUE(zetv4test::UseAnsiCodePage(codePage)) << codePage;
    // Here the code page follows from the thread's locale, so the locale itself is checked before
    // the answers derived from it.
    EXPECT_EQ(GetThreadLocale(), zetv4test::LocaleOfCodePage(codePage)) << codePage;
    EXPECT_EQ(AskCodePage(), codePage);
    EXPECT_EQ(zethost::CurrentAnsiCodePage(), codePage);
    EXPECT_EQ(zethost::SessionTextEncoding(), std::string("CP") + codePage);
  }
  // A locale without an ANSI code page of its own: ASCII session text.
  ASSERT_TRUE(zetv4test::UseAnsiCodePage("0"));
  // "0" is a successful answer, unlike the empty string of a failed call, yet the session text
  // still falls back to ASCII.
  EXPECT_EQ(AskCodePage(), "0");
  EXPECT_EQ(zethost::SessionTextEncoding(), "ASCII");
}

TEST_F(LocaleService, LangGivesTheDefaultAnsiCodePage) { GTEST_SKIP() << kEnvironmentIsLinux; }
TEST_F(LocaleService, FirstNonEmptyOfLcAllLcCtypeLang) { GTEST_SKIP() << kEnvironmentIsLinux; }
TEST_F(LocaleService, OverridesTakePrecedenceUntilCleared) { GTEST_SKIP() << kEnvironmentIsLinux; }
#else
// The charset suffix has no say: ja_JP gives 932 with UTF-8 and with eucJP. The territory decides
// for Chinese (zh_CN 936, zh_TW 950), and the script for Serbian (sr_RS 1251, sr_RS@latin 1250).
TEST_F(LocaleService, LangGivesTheDefaultAnsiCodePage) {
  struct Case {
    const char* lang;
    const char* codePage;  // "" : the call fails
  } cases[] = {
      {"ja_JP.UTF-8", "932"},     {"ja_JP.eucJP", "932"},  {"ko_KR.UTF-8", "949"},
      {"zh_CN.UTF-8", "936"},     {"zh_SG", "936"},        {"zh_TW.UTF-8", "950"},
      {"zh_HK.Big5-HKSCS", "950"}, {"zh_MO", "950"},        {"cs_CZ.UTF-8", "1250"},
      {"hu_HU", "1250"},          {"pl_PL", "1250"},       {"ro_RO", "1250"},
      {"sk_SK", "1250"},          {"sl_SI", "1250"},       {"hr_HR", "1250"},
      {"sq_AL", "1250"},          {"bs_BA", "1250"},       {"sr_RS@latin", "1250"},
      {"sr_Latn_RS", "1250"},     {"sr_RS", "1251"},       {"ru_RU.KOI8-R", "1251"},
      {"uk_UA", "1251"},          {"be_BY", "1251"},       {"bg_BG", "1251"},
      {"mk_MK", "1251"},          {"kk_KZ", "1251"},       {"el_GR.UTF-8", "1253"},
      {"tr_TR", "1254"},          {"az_AZ", "1254"},       {"he_IL", "1255"},
      {"ar_EG", "1256"},          {"fa_IR", "1256"},       {"ur_PK", "1256"},
      {"et_EE", "1257"},          {"lv_LV", "1257"},       {"lt_LT", "1257"},
      {"vi_VN", "1258"},          {"th_TH.UTF-8", "874"},  {"en_US.UTF-8", "1252"},
      {"en_GB", "1252"},          {"de_DE@euro", "1252"},  {"fr_CA", "1252"},
      {"es_ES", "1252"},          {"pt_BR", "1252"},       {"nl_NL", "1252"},
      {"sv_SE", "1252"},          {"fi_FI", "1252"},       {"id_ID", "1252"},
      {"en", "1252"},             {"C", ""},               {"POSIX", ""},
      {"C.UTF-8", ""},            {"xx_YY", ""},           {"", ""},
  };
  // LC_ALL and LC_CTYPE stay unset by the fixture, so LANG alone decides in every round.
  for (const Case& c : cases) {
    zetv4test::SetVariable("LANG", c.lang);
    EXPECT_EQ(AskCodePage(), c.codePage) << "LANG=" << c.lang;
    EXPECT_EQ(zethost::CurrentAnsiCodePage(), c.codePage) << "LANG=" << c.lang;
  }
}

TEST_F(LocaleService, FirstNonEmptyOfLcAllLcCtypeLang) {
  zetv4test::SetVariable("LANG", "ja_JP");
  EXPECT_EQ(AskCodePage(), "932");
  zetv4test::SetVariable("LC_CTYPE", "ko_KR");
  EXPECT_EQ(AskCodePage(), "949");
  zetv4test::SetVariable("LC_ALL", "");  // empty: not the one that decides
  EXPECT_EQ(AskCodePage(), "949");
  // "C" is not empty, so it decides and the call fails; the lookup does not go on to ko_KR in
  // LC_CTYPE.
  zetv4test::SetVariable("LC_ALL", "C");
  EXPECT_EQ(AskCodePage(), "");
}

TEST_F(LocaleService, OverridesTakePrecedenceUntilCleared) {
  zetv4test::SetVariable("LANG", "en_US");
  zethost::SetAnsiCodePageAnswer("932");
  EXPECT_EQ(AskCodePage(), "932");
  // An empty override is still an override: the call fails instead of falling back to LANG, which
  // would give 1252.
  zethost::SetAnsiCodePageAnswer("");
  EXPECT_EQ(AskCodePage(), "");
  // With a null buffer and size 0 the call asks only for the needed length, and that fails too.
  EXPECT_EQ(GetLocaleInfoW(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE, nullptr, 0), 0);
  zethost::SetAnsiCodePageFailure();
  EXPECT_EQ(AskCodePage(), "");
  EXPECT_EQ(zethost::CurrentAnsiCodePage(), "");
  zethost::ClearAnsiCodePageOverride();
  // LANG was left at en_US throughout, so its 1252 shows again once the override is gone.
  EXPECT_EQ(AskCodePage(), "1252");
}

#endif

TEST_F(LocaleService, RefusesSmallBuffersAndOtherQuestions) {
#ifdef _WIN32
  ASSERT_TRUE(zetv4test::UseAnsiCodePage("1252"));
#else
  zetv4test::SetVariable("LANG", "en_US");
#endif
  EXPECT_EQ(AskCodePage(5), "1252") << "four digits and the terminator fit";
  // One unit short makes the call fail outright; no truncated "125" comes back.
  EXPECT_EQ(AskCodePage(4), "");
  char16_t buffer[6];
  // Success returns the units written, terminator included: four digits plus one.
  EXPECT_EQ(GetLocaleInfoW(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE, buffer, 6), 5);
#ifndef _WIN32  // other questions: the system's own answers are not this stand-in's to test
  EXPECT_EQ(GetLocaleInfoW(GetThreadLocale(), 4099, buffer, 6), 0);
  // A null buffer with a nonzero size is refused.
  EXPECT_EQ(GetLocaleInfoW(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE, nullptr, 6), 0);
  EXPECT_EQ(GetLocaleInfoW(0x12345, LOCALE_IDEFAULTANSICODEPAGE, buffer, 6), 0);
#endif
}

}  // namespace
