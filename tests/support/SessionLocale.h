// The session's locale in tests: the ANSI code page the locale service
// answers, and so the code page of session text.
//
// On Linux the foundation stand-in is the locale service, and its controls
// set any answer, a failure or text that is no code page at all. On Windows
// the answers come from the operating system: the calling thread's locale is
// set with SetThreadLocale to a locale whose default ANSI code page is the
// one asked for, and the stand-in works its session code page out again from
// it. Only code pages some locale has can be had there; a failure or garbage
// is for Linux alone (kLocaleAnswersAreSet). SetThreadLocale holds for the
// calling thread only: a new thread starts in the user's default locale.
#ifndef TESTS_SUPPORT_SESSIONLOCALE_H
#define TESTS_SUPPORT_SESSIONLOCALE_H

#include <string>

#include "ZETHostControl.h"
#include "support/SkippedPart.h"

#include "support/WindowsApi.h"

namespace zetv4test {

#ifdef _WIN32
constexpr bool kLocaleAnswersAreSet = false;
// Why a test of an answer no real locale gives skips on Windows.
constexpr const char* kNoSetAnswers =
    "Windows' own locale service answers every locale with its code page; it cannot be made to fail "
    "or to answer text that is no code page";

// A locale whose default ANSI code page is codePage; 0 when none is listed.
// "0" is the answer of a locale that has no ANSI code page (Unicode only).
inline LCID LocaleOfCodePage(const std::string& codePage) {
  struct Row {
    const char* codePage;
    LCID locale;
  };
  static const Row kRows[] = {
      {"932", 0x411},  {"949", 0x412},  {"936", 0x804},  {"950", 0x404},  {"1252", 0x409},
      {"1250", 0x405}, {"1251", 0x419}, {"1253", 0x408}, {"1254", 0x41F}, {"1255", 0x40D},
      {"1256", 0x401}, {"1257", 0x425}, {"1258", 0x42A}, {"874", 0x41E},  {"0", 0x439},
  };
  for (const Row& row : kRows)
    if (codePage == row.codePage) return row.locale;
  return 0;
}
#else
constexpr bool kLocaleAnswersAreSet = true;
constexpr const char* kNoSetAnswers = "";
#endif

// The locale service answers codePage ("932", ...) to the calling thread, and
// session text is in that page. False on Windows when no locale answers it
// ("", garbage, a page no locale has): the caller skips that case.
inline bool UseAnsiCodePage(const std::string& codePage) {
#ifdef _WIN32
  const LCID locale = LocaleOfCodePage(codePage);
  if (locale == 0 || !SetThreadLocale(locale)) return false;
  zethost::ClearAnsiCodePageOverride();
  return true;
#else
  zethost::SetAnsiCodePageAnswer(codePage);
  return true;
#endif
}

// Whether a thread started now answers codePage: always where answers are
// set for the process (Linux); on Windows when the user's default locale,
// the one every new thread starts in, has it.
inline bool NewThreadsAnswer(const std::string& codePage) {
#ifdef _WIN32
  return GetUserDefaultLCID() == LocaleOfCodePage(codePage);
#else
  (void)codePage;
  return true;
#endif
}

// The calling thread's locale and the session text follow the environment
// again (Windows: the user's default locale, from LC_ALL or LANG under Wine).
inline void UseDefaultLocale() {
#ifdef _WIN32
  SetThreadLocale(GetUserDefaultLCID());
#endif
  zethost::ClearAnsiCodePageOverride();
}

#ifndef _WIN32
// Answers the real service never gives: Linux's stand-in alone.
inline void UseFailingLocaleService() { zethost::SetAnsiCodePageFailure(); }
#endif

// Reports a case of a table that the locale service cannot be made to give
// here, so that the run shows what it did not check.
inline void NoteCaseSkipped(const std::string& what) { NoteSkippedPart(what, kNoSetAnswers); }

}  // namespace zetv4test

// Sets the code page in a test, or skips the test where Windows has no
// locale with it.
#define ZETV4_USE_ANSI_CODE_PAGE_OR_SKIP(codePage)                                        \
  do {                                                                                    \
    if (!zetv4test::UseAnsiCodePage(codePage))                                            \
      GTEST_SKIP() << "no Windows locale answers the code page \"" << (codePage) << "\""; \
  } while (0)

#endif
