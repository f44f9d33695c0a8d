// Session text never holds a look-alike: a character the code page lacks is
// "?" (as on Windows without best fit), unless the page holds the same
// character at another code point (the Windows forms of the JIS and GB
// symbols), which is written instead and reads back as that form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZETFoundation.h"
#include "ZETHostControl.h"
#include "support/SessionLocale.h"

namespace {

std::string Encode(unsigned short unit) {
  ZETUnicodeString text;
  EXPECT_EQ(text.BuildFromUCChar(&unit, 1), 1);
  return text.ConvertToChar();
}

class SessionLookAlikes : public ::testing::Test {
 protected:
  void TearDown() override { zetv4test::UseDefaultLocale(); }
};

TEST_F(SessionLookAlikes, ArePlacedByTheOtherFormOrAReplacement) {
  struct Case {
    const char* codePage;
    unsigned short unit;
    std::string bytes;
  };
  const Case cases[] = {
      {"932", 0x00A5, "?"},         // YEN SIGN: iconv's 5C reads back as REVERSE SOLIDUS
      {"932", 0x203E, "?"},         // OVERLINE: iconv's 7E reads back as TILDE
      {"932", 0x301C, "\x81\x60"},  // WAVE DASH as FULLWIDTH TILDE
      {"932", 0xFF5E, "\x81\x60"},
      {"932", 0x2016, "\x81\x61"},  // DOUBLE VERTICAL LINE as PARALLEL TO
      {"932", 0x2212, "\x81\x7C"},  // MINUS SIGN as FULLWIDTH HYPHEN-MINUS
      {"932", 0x00A2, "\x81\x91"},
      {"932", 0x00A3, "\x81\x92"},
      {"932", 0x00AC, "\x81\xCA"},
      {"932", 0x30FB, "\x81\x45"},  // KATAKANA MIDDLE DOT, a code of its own
      {"936", 0x30FB, "\xA1\xA4"},  // KATAKANA MIDDLE DOT as MIDDLE DOT
      {"1252", 0x00A5, "\xA5"},
      {"1252", 0x0100, "?"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(zetv4test::UseAnsiCodePage(c.codePage)) << c.codePage;
    EXPECT_EQ(Encode(c.unit), c.bytes) << c.codePage << " U+" << std::hex << c.unit;
  }
}

}  // namespace
