// ZETUnicodeString: UCS-2 content whose 8-bit form is session text in the
// ANSI code page the locale service reports, converted with iconv on Linux
// and with the system's code pages on Windows.
#include <errno.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <iconv.h>
#endif
#include <string.h>

#include <string>
#include <vector>

#include "ZETFoundation.h"
#include "ZETHostControl.h"
#include "../host/foundation/ZETSameCharacterForms.h"
#include "support/SessionLocale.h"

namespace {

using Units = std::vector<unsigned short>;

Units UnitsOf(const ZETUnicodeString& text) {
  const unsigned short* units = text.ConvertToUCChar();
  return Units(units, units + text.GetLengthInChar());
}

Units Decode(const std::string& sessionText) {
  return UnitsOf(ZETUnicodeString(sessionText.data(), sessionText.size()));
}

std::string Encode(const Units& units) {
  ZETUnicodeString text;
  EXPECT_EQ(text.BuildFromUCChar(units.data(), static_cast<int>(units.size())), 1);
  return text.ConvertToChar();
}

// The stand-in's name of a code page's encoding: iconv's on Linux, the
// system's code page on Windows.
std::string EncodingName(const char* codePage, const char* iconvName) {
#ifdef _WIN32
  (void)iconvName;
  return std::string("CP") + codePage;
#else
  (void)codePage;
  return iconvName;
#endif
}

class SessionText : public ::testing::Test {
 protected:
  void TearDown() override { zetv4test::UseDefaultLocale(); }
};

struct CodePageCase {
  const char* codePage;  // the locale service's answer
  const char* encoding;
  std::string text;  // session text ...
  Units units;       // ... and its UCS-2 form, both ways
};

TEST_F(SessionText, ConvertsBothWaysInTheReportedCodePage) {
  const CodePageCase cases[] = {
      {"1252", "WINDOWS-1252", "caf\xE9 \x80", {0x63, 0x61, 0x66, 0xE9, 0x20, 0x20AC}},
      {"932", "CP932", "\x82\xA0\xB1\\~A", {0x3042, 0xFF71, 0x5C, 0x7E, 0x41}},
      {"936", "CP936", "\xC4\xE3 a", {0x4F60, 0x20, 0x61}},
      {"949", "CP949", "\xB0\xA1", {0xAC00}},
      {"950", "CP950", "\xA4\x40", {0x4E00}},
      {"1251", "WINDOWS-1251", "\xC6", {0x0416}},
      {"874", "WINDOWS-874", "\xA1", {0x0E01}},
#ifdef _WIN32
      {"1258", "WINDOWS-1258", "a\xCC", {0x61, 0x0300}},  // Windows keeps the combining mark a unit of its own
#else
      {"1258", "WINDOWS-1258", "a\xCC", {0x00E0}},  // base and combining mark compose
#endif
  };
  for (const CodePageCase& c : cases) {
    ASSERT_TRUE(zetv4test::UseAnsiCodePage(c.codePage)) << c.codePage;
    EXPECT_EQ(zethost::SessionTextEncoding(), EncodingName(c.codePage, c.encoding));
    EXPECT_EQ(Decode(c.text), c.units) << c.codePage;
    if (std::string(c.codePage) != "1258") {  // 1258 writes U+00E0 (and a + U+0300) as the code of à
      EXPECT_EQ(Encode(c.units), c.text) << c.codePage;
    }
  }
}

TEST_F(SessionText, UndecodableBytesBecomeReplacementCharacters) {
  // Windows' own tables give 0x81 of 1252 and 1258 and 0x80 of 932 the C1
  // control of that number; glibc's leave them out.
#ifdef _WIN32
  const unsigned short kUndefinedIn1252 = 0x81, kUndefinedIn932 = 0x80;
#else
  const unsigned short kUndefinedIn1252 = 0xFFFD, kUndefinedIn932 = 0xFFFD;
#endif
  const CodePageCase cases[] = {
      {"1252", "WINDOWS-1252", "a\x81z", {0x61, kUndefinedIn1252, 0x7A}},
      {"932", "CP932", "\x80\x82\xA0", {kUndefinedIn932, 0x3042}},
      {"932", "CP932", "a\x82 b", {0x61, 0xFFFD, 0x20, 0x62}},  // lead byte, then no trail
      {"932", "CP932", "ab\x82", {0x61, 0x62, 0xFFFD}},        // cut after a lead byte
      {"949", "CP949", "\xB0", {0xFFFD}},
      {"949", "CP949", "a\xA2\xE8z", {0x61, 0xFFFD, 0xFFFD, 0x7A}},  // no pair; the z survives
      {"1258", "WINDOWS-1258", "a\x81", {0x61, kUndefinedIn1252}},  // a pending base is kept
      {"1253", "WINDOWS-1253", "a\xAAz", {0x61, 0xFFFD, 0x7A}},     // no code in either's table
  };
  for (const CodePageCase& c : cases) {
    ASSERT_TRUE(zetv4test::UseAnsiCodePage(c.codePage)) << c.codePage;
    EXPECT_EQ(Decode(c.text), c.units) << c.codePage << " " << c.text;
  }
}

TEST_F(SessionText, UnencodableCharactersBecomeQuestionMarks) {
  const CodePageCase cases[] = {
      {"1252", "WINDOWS-1252", "a?b", {0x61, 0x3042, 0x62}},
      {"932", "CP932", "?\x82\xA0", {0x00E9, 0x3042}},
      {"936", "CP936", "?", {0xAC00}},
      {"949", "CP949", "x?", {0x78, 0x0E01}},
      {"1252", "WINDOWS-1252", "??", {0xD83D, 0xDE00}},  // surrogates are no UCS-2 characters
  };
  for (const CodePageCase& c : cases) {
    ASSERT_TRUE(zetv4test::UseAnsiCodePage(c.codePage)) << c.codePage;
    EXPECT_EQ(Encode(c.units), c.text) << c.codePage;
  }
}

TEST_F(SessionText, WithoutAnAnswerSessionTextIsAscii) {
  // "0": a locale without an ANSI code page of its own (Unicode only, as Hindi).
  for (const char* answer : {"0", "", "437", "UTF-8"}) {
    if (!zetv4test::UseAnsiCodePage(answer)) {
      zetv4test::NoteCaseSkipped(std::string("answer \"") + answer + "\"");
      continue;
    }
    EXPECT_EQ(zethost::SessionTextEncoding(), "ASCII") << answer;
  }
#ifdef _WIN32
  ASSERT_TRUE(zetv4test::UseAnsiCodePage("0"));
#else
  zetv4test::UseFailingLocaleService();
#endif
  EXPECT_EQ(zethost::SessionTextEncoding(), "ASCII");
  EXPECT_EQ(Decode("A\xE9\x7F"), (Units{0x41, 0xFFFD, 0x7F}));
  EXPECT_EQ(Encode({0x41, 0xE9, 0x7F}), "A?\x7F");
}

TEST_F(SessionText, TextFollowsAChangeOfTheLocaleServiceAnswer) {
  zetv4test::UseAnsiCodePage("1252");
  ZETUnicodeString text("\xE9");
  EXPECT_STREQ(text.ConvertToChar(), "\xE9");
  zetv4test::UseAnsiCodePage("932");
  EXPECT_STREQ(text.ConvertToChar(), "?") << "U+00E9 has no CP932 code";
  EXPECT_EQ(UnitsOf(text), Units{0xE9}) << "the content stays";
  zetv4test::UseAnsiCodePage("1252");
  EXPECT_STREQ(text.ConvertToChar(), "\xE9");
}

TEST_F(SessionText, ContentOperations) {
  zetv4test::UseAnsiCodePage("1252");
  ZETUnicodeString empty;
  EXPECT_EQ(empty.GetLengthInChar(), 0);
  EXPECT_STREQ(empty.ConvertToChar(), "");
  EXPECT_EQ(empty.ConvertToUCChar()[0], 0);

  ZETUnicodeString text("abc");
  ZETUnicodeString copy(text);
  text = "";
  EXPECT_EQ(text.GetLengthInChar(), 0);
  EXPECT_STREQ(text.ConvertToChar(), "");
  EXPECT_STREQ(copy.ConvertToChar(), "abc");
  text = copy;
  text = text;
  EXPECT_STREQ(text.ConvertToChar(), "abc");

  // The length form keeps bytes past a NUL; the units end with a 0 besides.
  ZETUnicodeString withNul("a\0b", 3);
  EXPECT_EQ(UnitsOf(withNul), (Units{0x61, 0, 0x62}));
  EXPECT_EQ(withNul.ConvertToUCChar()[3], 0);

  const unsigned short units[] = {0x41, 0x42};
  EXPECT_EQ(text.BuildFromUCChar(units, -1), 0);
  EXPECT_EQ(text.BuildFromUCChar(nullptr, 2), 0);
  EXPECT_STREQ(text.ConvertToChar(), "abc") << "a failed build keeps the content";
  EXPECT_EQ(text.BuildFromUCChar(units, 0), 1);
  EXPECT_EQ(text.GetLengthInChar(), 0);
  // Building from its own units, as a caller may do to cut a string.
  text = "hello";
  EXPECT_EQ(text.BuildFromUCChar(text.ConvertToUCChar(), 4), 1);
  EXPECT_STREQ(text.ConvertToChar(), "hell");

  ZETUnicodeString fromNull(static_cast<const char*>(nullptr));
  EXPECT_EQ(fromNull.GetLengthInChar(), 0);
}

TEST_F(SessionText, LongTextsGrowTheirBuffers) {
  zetv4test::UseAnsiCodePage("932");
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "\x82\xA0" "a";
  ZETUnicodeString string(text.data(), text.size());
  EXPECT_EQ(string.GetLengthInChar(), 2000);
  EXPECT_EQ(std::string(string.ConvertToChar()), text);
}

#ifdef _WIN32
constexpr const char* kIconvIsLinux =
    "glibc iconv is the reference of the Linux codec; Windows converts through its own code pages";

TEST_F(SessionText, AgreesWithIconvOnEveryByteSequenceAndUnit) { GTEST_SKIP() << kIconvIsLinux; }
TEST_F(SessionText, AgreesWithIconvAcrossRunsOfAscii) { GTEST_SKIP() << kIconvIsLinux; }
#else
// Straight iconv, one character at a time (one byte, or two when the first
// alone is incomplete), with the documented replacements: U+FFFD for each
// byte that starts nothing decodable, "?" for each unit without a code.
// (Character by character, since some glibc converters report a bad pair
// past its second byte, which would hide a good byte after it.)
bool ReferenceCharacter(iconv_t descriptor, const char* bytes, size_t size, unsigned short& unit, int& error) {
  iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(bytes);
  size_t inLeft = size;
  char* out = reinterpret_cast<char*>(&unit);
  size_t outLeft = 2;
  bool converted = iconv(descriptor, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
  error = errno;
  return converted && inLeft == 0 && outLeft == 0;
}

Units ReferenceDecode(iconv_t descriptor, const std::string& text) {
  Units units;
  for (size_t i = 0; i < text.size();) {
    unsigned short unit = 0;
    int error = 0;
    if (ReferenceCharacter(descriptor, &text[i], 1, unit, error)) {
      units.push_back(unit);
      ++i;
    } else if (error == EINVAL && i + 1 < text.size() && ReferenceCharacter(descriptor, &text[i], 2, unit, error)) {
      units.push_back(unit);
      i += 2;
    } else {
      units.push_back(0xFFFD);
      ++i;
    }
  }
  return units;
}

// iconv's code for a unit when it reads back as the unit itself, else that
// of the unit's other form when it reads back as that, else "?".
std::string ReferenceOwnCode(iconv_t encoder, iconv_t decoder, unsigned short unit) {
  iconv(encoder, nullptr, nullptr, nullptr, nullptr);
  char bytes[8];
  char* in = reinterpret_cast<char*>(&unit);
  size_t inLeft = 2;
  char* out = bytes;
  size_t outLeft = sizeof bytes;
  if (iconv(encoder, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) || out == bytes) return "";
  unsigned short back = 0;
  int error = 0;
  if (!ReferenceCharacter(decoder, bytes, static_cast<size_t>(out - bytes), back, error) || back != unit) return "";
  return std::string(bytes, out).c_str();  // as far as a C string shows it
}

std::string ReferenceEncode(iconv_t encoder, iconv_t decoder, unsigned short unit) {
  std::string code = ReferenceOwnCode(encoder, decoder, unit);
  const unsigned short otherForm = zethost::detail::OtherFormOf(unit);
  if (code.empty() && unit != 0 && otherForm != 0) code = ReferenceOwnCode(encoder, decoder, otherForm);
  return code.empty() && unit != 0 ? "?" : code;
}

TEST_F(SessionText, AgreesWithIconvOnEveryByteSequenceAndUnit) {
  for (const char* codePage : {"932", "936", "949", "950", "1252", "1250"}) {
    zethost::SetAnsiCodePageAnswer(codePage);
    std::string name = zethost::SessionTextEncoding();
    iconv_t decoder = iconv_open("UCS-2LE", name.c_str());
    iconv_t encoder = iconv_open(name.c_str(), "UCS-2LE");
    ASSERT_NE(decoder, reinterpret_cast<iconv_t>(-1)) << name;
    ASSERT_NE(encoder, reinterpret_cast<iconv_t>(-1)) << name;
    int mismatches = 0;
    for (int code = 0; code < 0x10000 && mismatches < 5; ++code) {
      // Each pair in the middle of ASCII context, and each unit on its own.
      std::string text = {'a', static_cast<char>(code >> 8), static_cast<char>(code & 0xFF), 'z'};
      Units expected = ReferenceDecode(decoder, text);
      if (Decode(text) != expected) {
        ++mismatches;
        ADD_FAILURE() << name << " decodes bytes " << std::hex << code << " differently";
      }
      if (Encode({static_cast<unsigned short>(code)}) != ReferenceEncode(encoder, decoder, static_cast<unsigned short>(code))) {
        ++mismatches;
        ADD_FAILURE() << name << " encodes U+" << std::hex << code << " differently";
      }
    }
    iconv_close(decoder);
    iconv_close(encoder);
  }
}

// Runs of ASCII go 16 at a time: texts with other characters at every
// offset of a run, and cut after a lead byte, agree with iconv as well.
TEST_F(SessionText, AgreesWithIconvAcrossRunsOfAscii) {
  struct Page {
    const char* codePage;
    std::string other;  // a character that is no ASCII, as session text
    Units otherUnits;
  } pages[] = {
      {"1252", "\xE9", {0xE9}},
      {"1252", "\xE9" "a\xFC\xE4", {0xE9, 'a', 0xFC, 0xE4}},  // several in one block of 16
      {"932", "\x82\xA0", {0x3042}},
      {"949", "\xB0\xA1", {0xAC00}},
      {"1250", "\x8A", {0x0160}},
  };
  for (const Page& page : pages) {
    zethost::SetAnsiCodePageAnswer(page.codePage);
    const std::string name = zethost::SessionTextEncoding();
    iconv_t decoder = iconv_open("UCS-2LE", name.c_str());
    iconv_t encoder = iconv_open(name.c_str(), "UCS-2LE");
    ASSERT_NE(decoder, reinterpret_cast<iconv_t>(-1)) << name;
    ASSERT_NE(encoder, reinterpret_cast<iconv_t>(-1)) << name;
    for (size_t before = 0; before < 40; ++before) {
      for (size_t after : {size_t{0}, size_t{5}, size_t{17}, size_t{33}}) {
        std::string text(before, 'a');
        Units units(before, 'a');
        text += page.other + std::string(after, 'z');
        units.insert(units.end(), page.otherUnits.begin(), page.otherUnits.end());
        units.insert(units.end(), after, 'z');
        units.push_back(0x3000 + static_cast<unsigned short>(before));  // may have no code
        std::string expected;
        for (unsigned short unit : units) expected += ReferenceEncode(encoder, decoder, unit);
        EXPECT_EQ(Decode(text), ReferenceDecode(decoder, text)) << name << " " << before << "+" << after;
        EXPECT_EQ(Encode(units), expected) << name << " " << before << "+" << after;
        const std::string cut = text + page.other.substr(0, 1);
        EXPECT_EQ(Decode(cut), ReferenceDecode(decoder, cut)) << name << " cut, " << before << "+" << after;
      }
    }
    iconv_close(decoder);
    iconv_close(encoder);
  }
}

#endif

TEST(Utf8Helpers, MapInvalidAndOutOfPlaneInputToReplacement) {
  struct Case {
    std::string utf8;
    std::u16string units;
  } cases[] = {
      {"a\xC3\xA9\xE3\x81\x82", u"a\u00E9\u3042"},
      {"\xF0\x9F\x98\x80", u"\uFFFD"},         // outside the BMP: one replacement
      {"\xC0\xAF", u"\uFFFD\uFFFD"},           // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // encoded surrogate
      {"\xE3\x81", u"\uFFFD"},                 // cut short: one maximal subpart
      {"\xFF", u"\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(zethost::Utf8ToUcs2(c.utf8), c.units) << c.utf8;
  EXPECT_EQ(zethost::Ucs2ToUtf8(u"a\u00E9\u3042"), "a\xC3\xA9\xE3\x81\x82");
  EXPECT_EQ(zethost::Ucs2ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
