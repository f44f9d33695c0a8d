// Japanese session text is Windows code page 932. The characters that the old
// CCSID 932 edition lost or changed now round-trip: session bytes read with
// glibc's CP932 (on Windows with the system's own code page 932), written
// through CPIA932's inverse table, give the same Shift-JIS bytes, which read
// back through its forward table as the same characters.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ReferencePathVariable.h"
#include "support/TableFileReading.h"
#include "VendorConverters.h"
#include "tables/ZETV4CSTableFile.h"

namespace reffiles {
namespace {

const std::string kReffiles = std::string(ZETV4_SOURCE_DIR) + "/reffiles";

const char* const kSessionText[] = {
    "①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮⑯⑰⑱⑲⑳",  // NEC row 13
    "ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩ",
    "㈱№",
    "～－∥―￤",  // code page 932's own forms of these
    "鯵鰺遙遥",  // JIS 1978/1983 swap pairs, both members
};

TEST(CodePage932Session, TextRoundTripsThroughCPIA932) {
  std::string probe;
  if (!IconvConvert("CP932", "UTF-8", "A", &probe)) GTEST_SKIP() << "glibc iconv has no CP932";
  SetReferencePathVariable(kReffiles);
  ResetReferencePath();
  std::vector<unsigned short> forward(65536, 0xFFFF);
  std::vector<unsigned char> inverse(2 * ZETV4CS_INVERSE_ENTRIES, 0xFF);
  ASSERT_EQ(ReadTransTableFile("CPIA932", 65536, forward.data()), 1);
  ASSERT_EQ(ReadTransTableInversFile("CPIA932", ZETV4CS_INVERSE_ENTRIES, inverse.data()), 1);
  ResetReferencePath();

  for (const char* text : kSessionText) {
    std::string session;
    ASSERT_TRUE(IconvConvert("CP932", "UTF-8", text, &session)) << text;
    std::string utf16;
    ASSERT_TRUE(IconvConvert("UTF-16BE", "CP932", session, &utf16)) << text;
    std::string written;
    std::u16string readBack;
    for (size_t i = 0; i + 1 < utf16.size(); i += 2) {
      const unsigned int character = static_cast<unsigned char>(utf16[i]) << 8 | static_cast<unsigned char>(utf16[i + 1]);
      const unsigned char lead = inverse[2 * character];
      const unsigned char trail = inverse[2 * character + 1];
      ASSERT_FALSE(lead == 0xFF && trail == 0xFF) << text << ": no code for U+" << std::hex << character;
      if (lead != 0) written += static_cast<char>(lead);
      written += static_cast<char>(trail);
      readBack += static_cast<char16_t>(forward[lead << 8 | trail]);
      EXPECT_EQ(forward[lead << 8 | trail], character) << text << std::hex << ": U+" << character;
    }
    EXPECT_EQ(written, session) << text << ": the legacy bytes are not the session's Shift-JIS bytes";
    std::string sessionAgain;
    std::string readBackUtf16;
    for (char16_t unit : readBack) {
      readBackUtf16 += static_cast<char>(unit >> 8);
      readBackUtf16 += static_cast<char>(unit & 0xFF);
    }
    ASSERT_TRUE(IconvConvert("CP932", "UTF-16BE", readBackUtf16, &sessionAgain)) << text;
    EXPECT_EQ(sessionAgain, session) << text;
  }
}

}  // namespace
}  // namespace reffiles
