// Resolving a set number: the national set a generic one stands for, its
// table file, type and base, and the partner the national code page selects.
#include <string>
#include <vector>

#include "TableFileFixture.h"
#include "tables/ZETV4CSLegacySet.h"

namespace {

using LegacySetResolution = TableFileTest;

// The first two fields are the input, the rest what ResolveLegacySet must fill in. A null file or
// partnerFile and a partner of 0 mean that the set has none.
struct ResolutionCase {
  int num;
  int setting;  // "Code_page": 1 US, 7 UK
  int national;
  const char* file;
  int type, base;
  int partner;
  const char* partnerFile;
};

// Turns a null name into a printable word, since a std::string cannot be built from null and
// comparing the bare pointers would compare addresses, not text.
std::string Text(const char* name) { return name != nullptr ? name : "(none)"; }

TEST_F(LegacySetResolution, FollowsTheNationalCodePage) {
  const std::vector<ResolutionCase> cases = {
      {1, 1, 5, "CPPAUS", 1, 2, 0, nullptr},      {1, 7, 6, "CPPAUK", 1, 2, 0, nullptr},
      {2, 7, 21, "CPPEUK", 1, 1, 0, nullptr},     {5, 7, 5, "CPPAUS", 1, 2, 0, nullptr},
      {12, 1, 12, "CPIA932", 2, 2, 5, "CPPAUS"},  {12, 7, 12, "CPIA932", 2, 2, 6, "CPPAUK"},
      {27, 7, 27, "CPIE930", 2, 1, 21, "CPPEUK"}, {33, 7, 33, "CPIA932", 2, 2, 31, "CPIA932S"},
      {34, 1, 34, "CPIE930", 2, 1, 0, nullptr},   {120, 1, 120, nullptr, 8, 4, 0, nullptr},
  };
  for (const ResolutionCase& c : cases) {
    SCOPED_TRACE("set " + std::to_string(c.num) + ", setting " + std::to_string(c.setting));
    // Must come before the resolution, which follows the current setting: set 1 gives national 5
    // under setting 1 but 6 under 7, while set 5 stays 5 under 7.
    SetCodePageSetting(c.setting);
    ZETV4CSLegacySet set;
    ASSERT_EQ(ResolveLegacySet(c.num, &set), 1);
    EXPECT_EQ(set.number, c.num);
    EXPECT_EQ(set.national, c.national);
    EXPECT_EQ(Text(set.file), Text(c.file));
    EXPECT_EQ(set.type, c.type);
    EXPECT_EQ(set.base, c.base);
    EXPECT_EQ(set.partner, c.partner);
    EXPECT_EQ(Text(set.partnerFile), Text(c.partnerFile));
  }
}

TEST_F(LegacySetResolution, UnknownNumbersResolveToNothing) {
  for (int num : {0, -1, 4, 336, 100000}) {
    ZETV4CSLegacySet set;
    // A nonzero start value shows that a failed call clears the structure.
    set.national = 7;
    EXPECT_EQ(ResolveLegacySet(num, &set), 0) << num;
    EXPECT_EQ(set.national, 0);
    EXPECT_EQ(set.file, nullptr);
  }
  // Set 5 does resolve, so this 0 comes from the null output alone.
  EXPECT_EQ(ResolveLegacySet(5, nullptr), 0);
}

}  // namespace
