// What a conversion gives depends on its arguments alone: not on the address
// of the name it was given, nor on which sets were converted before it. Each
// result is held against the same conversion in a fresh process (all
// process-wide state reset), on the shipped table files.
#include <cstdio>
#include <string>
#include <vector>

#include "FieldConversionFixture.h"
#include "ShippedTables.h"
#include "ZETFoundation.h"
#include "ZETV4CSTableDefinition.h"
#include "ZETV5CSSession.h"

namespace {

class ResultsIgnoreThePast : public FieldConversionTest {
 protected:
  void SetUp() override {
    FieldConversionTest::SetUp();
    Fresh();
  }
  static void Fresh() {
    ResetAll();
    UseReffiles(ShippedReffiles());
    UseSession("1252");
    ZETV5CSSession::InitSession();
  }

  // The UCS-2 units of legacy text in a table file, or "failed".
  static std::u16string Unicode(const char* file, const std::string& text) {
    ZETUnicodeString result;
    if (ZETV4CSInstance::ConvertV4TextToUnicodeText(file, text.c_str(), result) != 1) return u"failed";
    return std::u16string(reinterpret_cast<const char16_t*>(result.ConvertToUCChar()),
                          static_cast<size_t>(result.GetLengthInChar()));
  }
};

struct NamedText {
  const char* file;
  std::string text;
};

// Files whose names share a bucket of the cache's index, each pair with a
// text that the first file reads otherwise: CPXI646 is not CPPEJP, EUC-TW is
// not EUC-CN, and CPIE933's 65,536 codes are not CPPEUS's 256.
TEST_F(ResultsIgnoreThePast, ANameBufferReusedForAnotherFileGetsThatFile) {
  const std::vector<std::pair<NamedText, NamedText>> pairs = {
      {{"CPPEJP", "\xC1\x5B\x7B"}, {"CPXI646", "\xC1\x5B\x7B"}},
      {{"CPECN", "\xB0\xA1\xC4\xE3"}, {"CPETW", "\xB0\xA1\xC4\xE3"}},
      {{"CPPEUS", "\xC1\xC2"}, {"CPIE933", "\xC1\x0E\xFE\xFE\x0F"}},
      {{"CPPASW", "\x5B\x41"}, {"CPIA932S", "\x5B\x41"}},
  };
  for (const auto& [first, second] : pairs) {
    SCOPED_TRACE(std::string(first.file) + " then " + second.file);
    Fresh();
    const std::u16string expected = Unicode(second.file, second.text);
    ASSERT_NE(expected, u"failed");
    Fresh();
    char name[16];
    std::snprintf(name, sizeof name, "%s", first.file);
    ASSERT_NE(Unicode(name, first.text), u"failed");
    std::snprintf(name, sizeof name, "%s", second.file);
    EXPECT_EQ(Unicode(name, second.text), expected);
  }
}

// A load by file name gives the file's own table even after a load by number
// merged a partner into another version of it.
TEST_F(ResultsIgnoreThePast, TextByFileNameIsTheFilesOwnAfterAnySet) {
  const std::string text = "\x4A\x5B\x5F\x6A\xE0";
  const std::u16string own = Unicode("CPIE930", text);
  ASSERT_NE(own, u"failed");
  for (const int set : {27, 47, 34}) {
    const FieldResult converted = ToSession(set, text, static_cast<int>(text.size()));
    EXPECT_EQ(converted.result, 1) << set;
    EXPECT_EQ(Unicode("CPIE930", text), own) << "after set " << set;
  }
}

// Sets 34 and 35, which have no single-byte partner, convert through their
// own files: in a fresh process, and after a conversion of every other set.
TEST_F(ResultsIgnoreThePast, SetsWithoutPartnerConvertAlikeAfterEveryOtherSet) {
  struct Probe {
    int set;
    std::string legacy;   // single-byte codes and a double-byte run
    std::string session;  // written back to the set
  };
  const std::vector<Probe> probes = {
      {34, "\xC1\x4A\x5B\x0E\x45\x95\x0F\xE0", "A$^"},
      {35, "\xC1\x4A\x5B\x0E\x88\x61\x0F\xE0", "A$^"},
  };
  struct Results {
    FieldResult toSession, toLegacy;
  };
  auto run = [](const Probe& probe) {
    const int length = static_cast<int>(probe.legacy.size());
    return Results{ToSession(probe.set, probe.legacy, length), ToLegacy(probe.set, probe.session, length)};
  };
  for (const Probe& probe : probes) {
    Fresh();
    const Results fresh = run(probe);
    ASSERT_EQ(fresh.toSession.result, 1) << probe.set;
    ASSERT_EQ(fresh.toLegacy.result, 1) << probe.set;
    Fresh();
    for (int other = 1; other <= 335; ++other) {
      if (ZETV4CSTableDefinition::IsAvailable(other) == 0 || other == probe.set) continue;
      ToSession(other, "\xC1\x41", 2);
      ToLegacy(other, "A", 2);
      const Results after = run(probe);
      EXPECT_EQ(after.toSession.field, fresh.toSession.field) << "set " << probe.set << " after set " << other;
      EXPECT_EQ(after.toLegacy.field, fresh.toLegacy.field) << "set " << probe.set << " after set " << other;
    }
  }
}

}  // namespace
