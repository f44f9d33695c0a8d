// Test support for the conversion context: process state back to its values
// at load, a session whose locale gives a chosen ANSI code page, and the
// context as cvtoolu hands it out.
#ifndef CONTEXTTESTSUPPORT_H
#define CONTEXTTESTSUPPORT_H

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "ZETHostControl.h"
#include "ZETLegacyModelStore.h"
#include "ZETV4DataAdminEntries.h"
#include "modeldata/ZETV4ConversionContext.h"
#include "session/ZETV4CSSessionState.h"
#include "support/SessionLocale.h"

// A locale answer: the ANSI code page as text, or nullptr for a failing
// locale service.
struct LocaleAnswer {
  const char* codePage;
};
constexpr LocaleAnswer kLocaleFails{nullptr};
constexpr LocaleAnswer kWestern1252{"1252"};   // session set 60
constexpr LocaleAnswer kJapanese932{"932"};    // session set 33
constexpr LocaleAnswer kChinese936{"936"};     // session set 82
constexpr LocaleAnswer kKorean949{"949"};      // session set 80
constexpr LocaleAnswer kCentral1250{"1250"};   // not in the locale table: 59 as fallback
constexpr LocaleAnswer kCyrillic1251{"1251"};  // the same

inline const char* Locale(LocaleAnswer answer) { return answer.codePage != nullptr ? answer.codePage : "failing"; }

inline void ResetProcessState() {
  ResetModelDataLayer();
  zetv4test::UseDefaultLocale();
  zethost::ClearMemoryRepositories();
  zethost::ResetModelStore();
}

// Takes effect when the session initialises, at the next set-up. False where
// the locale service cannot be made to give that answer (a failure, on
// Windows): the caller skips.
inline bool UseLocale(LocaleAnswer answer) {
  if (answer.codePage != nullptr) return zetv4test::UseAnsiCodePage(answer.codePage);
#ifdef _WIN32
  return false;
#else
  zetv4test::UseFailingLocaleService();
  return true;
#endif
}

// "Code_page" of the interoperability repository (national code page value + 1).
inline void UseCodePageSetting(int value) {
  zethost::SetMemoryRepository("Interoperability", {{"Code_page", std::to_string(value)}});
}

inline ZETV4ConversionContext ContextNow() {
  ZETV4ConversionContext context{};
  EXPECT_EQ(cvtoolu(&context), 0);
  return context;
}

class ContextTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProcessState(); }
  void TearDown() override { ResetProcessState(); }
};

#endif
