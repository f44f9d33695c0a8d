// Sets by name: catalogue names first, then the aliases, without regard to
// case; every alias row agrees with the catalogue about its set.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <strings.h>

#include "AddedSets.h"
#include "SetNames.h"
#include "Suggestions.h"
#include "ZETV4CSTableDefinition.h"

namespace {

// A name as --set compares it: without regard to case.
std::string Folded(const char* name) {
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

TEST(SetNames, EachAliasRowNamesTheSetItDescribes) {
  size_t count = 0;
  const v4conv::SetAliasRow* rows = v4conv::SetAliasRows(count);
  ASSERT_GT(count, 0u);
  std::set<std::string> seen;
  for (size_t row = 0; row < count; ++row) {
    const v4conv::SetAliasRow& alias = rows[row];
    SCOPED_TRACE("set " + std::to_string(alias.set));
    ASSERT_TRUE(ZETV4CSTableDefinition::IsAvailable(alias.set));
    EXPECT_EQ(ZETV4CSTableDefinition::GetTypeFromNum(alias.set), alias.type);
    EXPECT_EQ(ZETV4CSTableDefinition::GetBaseFromNum(alias.set), alias.base);
    ASSERT_NE(alias.names[0], nullptr);
    for (const char* name : alias.names) {
      if (!name) break;
      EXPECT_TRUE(seen.insert(Folded(name)).second) << name << " is listed twice";
      // An alias that were a catalogue name would never be reached.
      for (int set = 1; set <= 335; ++set) {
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
      {"windows-31j", 0},  {"ISO-8859-1", 60}, {"latin1", 60},       {"ISO8859-1", 60},
      {"", 0},             {"IBM-9999", 0},    {"EUC", 0},           {"Shift_JIS ", 0},
  };
  for (const NameCase& c : cases) EXPECT_EQ(v4conv::SetFromName(c.text), c.set) << "'" << c.text << "'";
}

// v4conv's own sets are reached by name only after the catalogue's names
// and aliases, so none of their names may be one of those; each names its set.
TEST(SetNames, AddedSetsHaveNamesOfTheirOwn) {
  size_t count = 0;
  const v4conv::AddedSet* sets = v4conv::AddedSets(count);
  ASSERT_GT(count, 0u);
  std::set<std::string> seen;
  for (size_t row = 0; row < count; ++row) {
    ASSERT_NE(sets[row].names[0], nullptr) << sets[row].file;
    for (const char* name : sets[row].names) {
      if (!name) break;
      EXPECT_TRUE(seen.insert(Folded(name)).second) << name << " is listed twice";
      EXPECT_EQ(v4conv::SetFromName(name), 0) << name << " is a catalogued set's name";
      EXPECT_EQ(v4conv::AddedSetNamed(name), &sets[row]) << name;
    }
  }
  const struct {
    const char* text;
    const char* file;  // null: no added set
  } cases[] = {{"cp932", "CPMS932"}, {"MS_KANJI", "CPMS932"}, {"Windows-31J", "CPMS932"}, {"IBM1047", "CPIE1047"},
               {"cp500", "CPIE500"},   {"IBM01140", "CPIE1140"},  {"ibm-1149", "CPIE1149"},     {"IBM932", nullptr},
               {"Shift_JIS", nullptr}, {"1047", nullptr},       {"cp1150", nullptr}};
  for (const auto& c : cases) {
    const v4conv::AddedSet* set = v4conv::AddedSetNamed(c.text);
    EXPECT_EQ(set ? std::string(set->file) : std::string("none"), c.file ? std::string(c.file) : std::string("none"))
        << c.text;
  }
}

// Edits count insertions, removals, changes and swaps of neighbours, without
// regard to case; a guess is offered only when it is near.
TEST(Suggestions, NearWordsAreGuessedAndFarOnesAreNot) {
  const struct {
    const char* a;
    const char* b;
    size_t edits;
  } distances[] = {{"", "", 0},          {"abc", "", 3},          {"IBM037", "ibm037", 0}, {"IBM930", "IBM-930", 1},
                   {"cp1074", "cp1047", 1}, {"decdoe", "decode", 1}, {"EUC-KR", "EUC-JP", 2}, {"kitten", "sitting", 3}};
  for (const auto& d : distances) EXPECT_EQ(v4conv::EditDistance(d.a, d.b), d.edits) << d.a << " " << d.b;
  const std::vector<std::string> words = {"decode", "encode", "sets", "reals", "records"};
  EXPECT_EQ(v4conv::NearestWord("decod", words), "decode");
  EXPECT_EQ(v4conv::NearestWord("ENCDOE", words), "encode");
  EXPECT_EQ(v4conv::NearestWord("set", words), "sets");
  EXPECT_EQ(v4conv::NearestWord("xyz", words), "");
  EXPECT_EQ(v4conv::NearestWord("", words), "");
  EXPECT_EQ(v4conv::NearestWord("-x", {"-f", "-t"}), "");
  EXPECT_EQ(v4conv::DidYouMean("recrods", words), " (did you mean 'records'?)");
}

}  // namespace
