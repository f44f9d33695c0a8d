// Sets by name: catalogue names first, then the aliases, without regard to
// case; every alias row agrees with the catalogue about its set.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <strings.h>

#include "SetNames.h"
#include "ZETV4CSTableDefinition.h"

namespace {

// Walks the whole alias table and holds each row against the catalogue, then sends each alias
// through SetFromName to see that it leads back to the row's set.
TEST(SetNames, EachAliasRowNamesTheSetItDescribes) {
  size_t count = 0;
  const v4conv::SetAliasRow* rows = v4conv::SetAliasRows(count);
  ASSERT_GT(count, 0u);
  // Shared by all rows, so a name repeated under another set is caught as well as one repeated
  // within its row.
  std::set<std::string> seen;
  for (size_t row = 0; row < count; ++row) {
    const v4conv::SetAliasRow& alias = rows[row];
    SCOPED_TRACE("set " + std::to_string(alias.set));
    ASSERT_TRUE(ZETV4CSTableDefinition::IsAvailable(alias.set));
    EXPECT_EQ(ZETV4CSTableDefinition::GetTypeFromNum(alias.set), alias.type);
    EXPECT_EQ(ZETV4CSTableDefinition::GetBaseFromNum(alias.set), alias.base);
    // A row without names would leave the loop below at once and pass with nothing checked.
    ASSERT_NE(alias.names[0], nullptr);
    for (const char* name : alias.names) {
      // A null entry ends a row's names early; a row that fills the array has none.
      if (!name) break;
      std::string folded(name);
      // The cast keeps bytes above 0x7F from reaching tolower as negative values, which is
      // undefined.
      for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_TRUE(seen.insert(folded).second) << name << " is listed twice";
      // An alias that were a catalogue name would never be reached.
      for (int set = 1; set <= 335; ++set) {
        // Numbers in 1 to 335 may have no set, so availability is asked before the name.
        const char* catalogued = ZETV4CSTableDefinition::IsAvailable(set) ? ZETV4CSTableDefinition::GetNameFromNum(set) : nullptr;
        EXPECT_FALSE(catalogued && strcasecmp(catalogued, name) == 0) << name << " is the name of set " << set;
      }
      EXPECT_EQ(v4conv::SetFromName(name), alias.set) << name;
    }
  }
}

struct NameCase {
  const char* text;
  int set;  // 0: names no set
};

TEST(SetNames, NumbersCatalogueNamesAndAliasesResolve) {
  const NameCase cases[] = {
      {"20", 20},          {"4", 0},           {"0", 0},             {"336", 0},
      {"IBM-930", 34},     {"ibm-930", 34},    {"IBM-933", 35},      {"EBCDIC-KJI", 47},
      {"ebcdic-hgl", 48},  {"EUC-KR", 80},     {"euc-kr", 80},       {"EUCKR", 80},
      {"EUC-JP", 83},      {"EUC-CN", 82},     {"EUC-TW", 81},       {"GB2312", 82},
      {"IBM037", 20},      {"cp037", 20},      {"IBM930", 47},       {"IBM933", 48},
      {"IBM932", 33},      {"IBM-932", 33},    {"Shift_JIS", 33},    {"SHIFT_JIS", 33},
      {"windows-31j", 33}, {"ISO-8859-1", 60}, {"latin1", 60},       {"ISO8859-1", 60},
      {"", 0},             {"IBM-9999", 0},    {"EUC", 0},           {"Shift_JIS ", 0},
  };
  // The match is exact apart from case: "IBM-930" gives 34 but "IBM930" gives 47, and "Shift_JIS "
  // with its trailing space gives 0.
  for (const NameCase& c : cases) EXPECT_EQ(v4conv::SetFromName(c.text), c.set) << "'" << c.text << "'";
}

}  // namespace
