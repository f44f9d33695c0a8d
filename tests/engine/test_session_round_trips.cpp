// What a session holds comes back, per locale, over the shipped table files:
// - every code of the set (loaded by number, partner merged) whose character
//   the session's code page round-trips, and which the ISO 646 rule of a
//   double-byte session lets pass, reads into session text and, in a field
//   with room for its shift bytes, writes back as the code that the set's
//   inverse gives its character: the same code, or the one the vendor writes
//   for a character that has several;
// - every such character that the set holds writes and reads back unchanged.
// One character per field, so a failure names its code.
#include <stdlib.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "FieldConversionFixture.h"
#include "ShippedTables.h"
#include "ZETV4CSTableDefinition.h"
#include "support/Environment.h"
#include "support/SessionLocale.h"

namespace {

struct LocaleSet {
  const char* locale;  // LC_ALL, from which the session's code page follows
  int set;
};

std::string NameOf(const ::testing::TestParamInfo<LocaleSet>& info) {
  std::string locale = info.param.locale;
  locale = locale.substr(0, locale.find('.'));
  return locale + "_set" + std::to_string(info.param.set);
}

class SessionRoundTrips : public FieldConversionTest, public ::testing::WithParamInterface<LocaleSet> {
 protected:
  void SetUp() override {
    FieldConversionTest::SetUp();
    UseReffiles(ShippedReffiles());
#ifdef _WIN32
    // The system's locale service answers from the locale the process
    // started in: CTest starts each case under its LC_ALL.
    const char* started = getenv("LC_ALL");
    if (started == nullptr || std::string(started) != GetParam().locale)
      GTEST_SKIP() << "on Windows this case runs in a process started with LC_ALL=" << GetParam().locale;
#else
    zetv4test::SetVariable("LC_ALL", GetParam().locale);
#endif
    zetv4test::UseDefaultLocale();
    ResetSessionState();
    ZETV5CSSession::InitSession();
  }
  void TearDown() override {
#ifndef _WIN32
    zetv4test::UnsetVariable("LC_ALL");
#endif
    FieldConversionTest::TearDown();
  }
};

std::string FileOf(int set) {
  const char* file = ZETV4CSTableDefinition::GetFileFromNum(set);
  return file != nullptr ? file : "";
}

// Facts of the set and the session that decide what must come back.
struct SetInSession {
  int set;
  bool ebcdic;
  bool shifted;  // EBCDIC double-byte: shift bytes around double-byte codes
  bool doubleByteSession;
  bool japaneseSession;
  ReferenceSet reference;

  explicit SetInSession(int number)
      : set(number),
        ebcdic(ZETV4CSTableDefinition::GetBaseFromNum(number) == 1),
        shifted(ebcdic && ZETV4CSTableDefinition::GetTypeFromNum(number) == 2),
        doubleByteSession(ZETV5CSSession::GetSessionType() == 2),
        japaneseSession(ZETV5CSSession::GetSessionLang() == 1),
        reference(FileOf(number), FileOf(ZETV4CSTableDefinition::GetSBCSFromNum(number))) {}

  // The legacy field of a code, between shift bytes where the set has them.
  std::string LegacyOf(unsigned code) const {
    if (shifted && code > 0xFF) return "\x0E" + LegacyBytes(code) + "\x0F";
    return LegacyBytes(code);
  }

  // A character that session text holds and that a field can carry: not
  // the blank that pads fields, not a shift byte of EBCDIC text, and within
  // ISO 646 (or a half-width katakana of a Japanese session) when a single
  // byte of the set gives it in a double-byte session.
  bool Carried(unsigned code, char16_t ucs, std::string& session) const {
    if (ucs == 0 || ucs == u' ' || ucs == 0xFFFE) return false;
    if (ebcdic && (code == 0x0E || code == 0x0F)) return false;
    if (doubleByteSession && code <= 0xFF && ucs > 0x7E && !(japaneseSession && ucs >= 0xFF61 && ucs <= 0xFF9F))
      return false;
    session = SessionTextOf(std::u16string(1, ucs));
    return UnitsOfSessionText(session) == std::u16string(1, ucs);
  }

  // The set holds ucs when its inverse gives a code that reads as ucs.
  bool Holds(char16_t ucs) const {
    return reference.Holds(ucs) && reference.forward.at(reference.CodeOf(ucs)) == ucs;
  }

  std::string Blanks(size_t count) const { return std::string(count, ebcdic ? '\x40' : ' '); }
};

// Up to a few failures per property are shown; all are counted.
class Failures {
 public:
  void Add(const std::string& what) {
    if (shown_.size() < 8) shown_.push_back(what);
    ++count_;
  }
  void Expect(const char* property) const {
    std::string text;
    for (const std::string& what : shown_) text += "\n  " + what;
    EXPECT_EQ(count_, 0) << property << text;
  }

 private:
  std::vector<std::string> shown_;
  int count_ = 0;
};

std::string Hex(unsigned value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04X", value);
  return buffer;
}

TEST_P(SessionRoundTrips, CodesReadAndWriteBack) {
  const SetInSession c(GetParam().set);
  ASSERT_FALSE(c.reference.forward.empty()) << "table file not shipped";
  Failures reads, writes;
  int checked = 0;
  for (const auto& [code, ucs] : c.reference.forward) {
    std::string session;
    if (!c.Carried(code, static_cast<char16_t>(ucs), session)) continue;
    ++checked;
    const std::string legacy = c.LegacyOf(code);
    const size_t length = std::max(legacy.size(), session.size());

    const FieldResult read = ToSession(c.set, legacy + c.Blanks(length - legacy.size()), static_cast<int>(length));
    if (read.result != 1 || read.field != session + std::string(length + 1 - session.size(), ' ')) {
      reads.Add(Hex(code) + " reads as " + ShowBytes(read.field));
      continue;
    }
    // The vendor's code of the character, which the file's inverse gives;
    // where the files alone do not tell it, a code that reads as it.
    const bool known = c.Holds(static_cast<char16_t>(ucs));
    const std::string expected = c.LegacyOf(known ? c.reference.CodeOf(ucs) : code);
    const size_t room = std::max(expected.size(), session.size());
    const FieldResult back = ToLegacy(c.set, session + std::string(room - session.size(), ' '), static_cast<int>(room));
    const bool same = known ? back.field == expected + c.Blanks(room + 1 - expected.size())
                            : ToSession(c.set, back.field.substr(0, room), static_cast<int>(room)).field.substr(
                                  0, session.size()) == session;
    if (back.result != 1 || !same) writes.Add(Hex(code) + " (U+" + Hex(ucs) + ") writes back as " + ShowBytes(back.field));
  }
  EXPECT_GT(checked, 50);
  reads.Expect("codes that do not read into session text");
  writes.Expect("codes that do not write back as the vendor's");
}

TEST_P(SessionRoundTrips, SessionCharactersWriteAndReadBack) {
  const SetInSession c(GetParam().set);
  ASSERT_FALSE(c.reference.forward.empty()) << "table file not shipped";
  Failures failures;
  int checked = 0;
  for (const auto& [ucs, code] : c.reference.inverse) {
    std::string session;
    if (!c.Holds(static_cast<char16_t>(ucs)) || !c.Carried(code, static_cast<char16_t>(ucs), session)) continue;
    ++checked;
    const std::string legacy = c.LegacyOf(code);
    const size_t room = std::max(legacy.size(), session.size());
    const FieldResult written = ToLegacy(c.set, session + std::string(room - session.size(), ' '), static_cast<int>(room));
    const FieldResult back = ToSession(c.set, written.field.substr(0, room), static_cast<int>(room));
    if (written.result != 1 || back.result != 1 || back.field != session + std::string(room + 1 - session.size(), ' '))
      failures.Add("U+" + Hex(ucs) + " comes back as " + ShowBytes(back.field) + " through " +
                   ShowBytes(written.field));
  }
  EXPECT_GT(checked, 50);
  failures.Expect("session characters that do not come back");
}

INSTANTIATE_TEST_SUITE_P(Locales, SessionRoundTrips,
                         ::testing::Values(LocaleSet{"ja_JP.UTF-8", 33}, LocaleSet{"ja_JP.UTF-8", 47},
                                           LocaleSet{"ko_KR.UTF-8", 80}, LocaleSet{"ko_KR.UTF-8", 48},
                                           LocaleSet{"zh_CN.UTF-8", 82}, LocaleSet{"de_DE.UTF-8", 20},
                                           LocaleSet{"de_DE.UTF-8", 21}, LocaleSet{"de_DE.UTF-8", 22},
                                           LocaleSet{"de_DE.UTF-8", 23}, LocaleSet{"de_DE.UTF-8", 24},
                                           LocaleSet{"de_DE.UTF-8", 25}, LocaleSet{"de_DE.UTF-8", 26},
                                           LocaleSet{"en_US.UTF-8", 20}, LocaleSet{"en_US.UTF-8", 21},
                                           LocaleSet{"en_US.UTF-8", 22}, LocaleSet{"en_US.UTF-8", 23},
                                           LocaleSet{"en_US.UTF-8", 24}, LocaleSet{"en_US.UTF-8", 25},
                                           LocaleSet{"en_US.UTF-8", 26}),
                         NameOf);

}  // namespace
