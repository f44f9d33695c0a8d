// Text read from a legacy set into session text and written back, as
// v4conv's text path does it: every code of the set, in the locale of its
// language, either writes back as the code its own character writes as (the
// same code, or the vendor's code of a character several codes read as), or
// its character is a loss that session text shows as "?" (and v4conv
// counts): one the code page cannot hold, or whose other form there the set
// writes as another code (IBM-930's POUND SIGN 4A as FULLWIDTH POUND SIGN,
// 42 4A). Never another code: no look-alike of the code page (YEN SIGN as
// REVERSE SOLIDUS) and no form the set cannot take back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AddedSets.h"
#include "DecodeRun.h"
#include "LegacySet.h"
#include "ZETFoundation.h"
#include "catalogue/ZETV4Codes.h"
#include "codec/ZETV4CSLoadedTable.h"
#include "support/Environment.h"
#include "support/SessionLocale.h"
#include "support/SourceTree.h"
#include "tables/ZETV4CSLoadedTables.h"

namespace {

using namespace zetv4;

struct SetInLocale {
  const char* codePage;
  int set;            // a catalogued set, or 0 for one of v4conv's own
  const char* name;
  const char* added;  // the name of v4conv's own set, when set is 0
};

// The tables of a catalogued set through the library's cache, of one of
// v4conv's own through v4conv's reader.
void LoadBoth(const SetInLocale& param, const LoadedTable*& forward, const LoadedTable*& inverse) {
  if (param.set != 0) {
    forward = LoadForwardOfSet(param.set);
    inverse = LoadInverseOfSet(param.set);
    return;
  }
  const v4conv::AddedSet* added = v4conv::AddedSetNamed(param.added);
  ASSERT_NE(added, nullptr) << param.added;
  std::string error;
  forward = v4conv::LoadAddedForward(*added, error);
  ASSERT_NE(forward, nullptr) << error;
  inverse = v4conv::LoadAddedInverse(*added, error);
  ASSERT_NE(inverse, nullptr) << error;
}

class SessionTextRoundTrips : public ::testing::TestWithParam<SetInLocale> {
 protected:
  void SetUp() override { zetv4test::SetVariable("ZETReffilesPath", zetv4test::ShippedReffiles()); }
  void TearDown() override { zetv4test::UseDefaultLocale(); }
};

unsigned CodeOf(const LoadedTable& inverse, unsigned short unit) {
  return static_cast<unsigned>(inverse.inverse[2u * unit]) << 8 | inverse.inverse[2u * unit + 1];
}

TEST_P(SessionTextRoundTrips, EveryCodeComesBackOrIsALossSessionTextShows) {
  ZETV4_USE_ANSI_CODE_PAGE_OR_SKIP(GetParam().codePage);
  const LoadedTable* forward = nullptr;
  const LoadedTable* inverse = nullptr;
  LoadBoth(GetParam(), forward, inverse);
  ASSERT_NE(forward, nullptr);
  ASSERT_NE(inverse, nullptr);
  v4conv::LegacySet set;
  set.number = GetParam().set;
  set.inverse = inverse->inverse;
  const unsigned codes = forward->size == 256 ? 0x100 : 0x10000;
  const bool ebcdic = forward->base == kEbcdicBase;
  size_t checked = 0, lost = 0;
  int failures = 0;
  for (unsigned code = 1; code < codes && failures < 10; ++code) {
    if (ebcdic && (code == kShiftOut || code == kShiftIn || (code >> 8) == kShiftOut || (code >> 8) == kShiftIn))
      continue;
    const unsigned short unit = forward->forward[code];
    // Codes without a character read as a stand-in; surrogates are none.
    if (unit == kForbiddenCode || unit == 0 || (unit == kLowLine && CodeOf(*inverse, kLowLine) != code) ||
        (unit >= 0xD800 && unit <= 0xDFFF))
      continue;
    ++checked;
    ZETUnicodeString text;
    ASSERT_EQ(text.BuildFromUCChar(&unit, 1), 1);
    const std::string session = text.ConvertToChar();
    std::vector<unsigned short> adjusted;
    if ((session == "?" && unit != u'?') ||
        v4conv::decoding::FormsThatDoNotComeBack(set, &unit, 1, session.c_str(), adjusted)) {
      ++lost;
      continue;
    }
    const ZETUnicodeString back(session.c_str());
    const unsigned short* read = back.ConvertToUCChar();
    const bool one = back.GetLengthInChar() == 1;
    if (!one || CodeOf(*inverse, read[0]) != CodeOf(*inverse, unit)) {
      ADD_FAILURE() << GetParam().name << ": code " << std::hex << code << " (U+" << unit << ") comes back as "
                    << (one ? CodeOf(*inverse, read[0]) : 0) << " through session text";
      ++failures;
    }
  }
  EXPECT_GT(checked, 100u);
  RecordProperty("lost", static_cast<int>(lost));
}

INSTANTIATE_TEST_SUITE_P(
    ShippedSets, SessionTextRoundTrips,
    ::testing::Values(SetInLocale{"932", 83, "EucJp_932", nullptr}, SetInLocale{"932", 47, "EbcdicKji_932", nullptr},
                      SetInLocale{"932", 33, "Ibm932_932", nullptr}, SetInLocale{"949", 80, "EucKr_949", nullptr},
                      SetInLocale{"949", 48, "EbcdicHangul_949", nullptr}, SetInLocale{"936", 82, "EucCn_936", nullptr},
                      SetInLocale{"950", 81, "EucTw_950", nullptr}, SetInLocale{"1252", 20, "EbcdicUs_1252", nullptr},
                      SetInLocale{"932", 0, "Windows31J_932", "windows-31j"},
                      SetInLocale{"1252", 0, "Ibm1047_1252", "IBM-1047"},
                      SetInLocale{"1252", 0, "Ibm1141_1252", "IBM-1141"}),
    [](const ::testing::TestParamInfo<SetInLocale>& info) { return std::string(info.param.name); });

}  // namespace
