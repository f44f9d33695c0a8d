// The vector single-byte lookups against the plain loop, on every path this
// processor runs: generated tables (into Latin-1 only, and with values of
// every width), all byte values, every length up to 200 from unaligned
// starts, and a few long texts. Also the folded restriction and the
// forbidden code.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "catalogue/ZETV4Codes.h"
#include "codec/ZETV4CSSingleByteLookup.h"

namespace zetv4 {
// Test names and failure messages name the path, not its bytes.
void PrintTo(SingleByteLookupPath path, std::ostream* os) { *os << SingleByteLookupPathName(path); }
}  // namespace zetv4

namespace {

using zetv4::SingleByteLookup;
using zetv4::SingleByteLookupPath;
using zetv4::Restriction;
using Table = std::vector<unsigned short>;

// Tables that stress different parts of the kernels: the high plane absent,
// present in one row only, or random everywhere.
struct TableCase {
  const char* what;
  Table table;
};

std::vector<TableCase> GeneratedTables() {
  std::mt19937 random(20260);
  std::vector<TableCase> cases;
  Table table(256);
  for (int code = 0; code < 256; ++code) table[code] = static_cast<unsigned short>(code);
  cases.push_back({"identity", table});
  for (int code = 0; code < 256; ++code) table[code] = static_cast<unsigned short>(random() & 0xFF);
  cases.push_back({"random values below 0x100", table});
  for (int code = 0; code < 256; ++code) table[code] = static_cast<unsigned short>(code);
  table[0xFF] = 0x0100;  // one value needs the high plane
  cases.push_back({"high byte in the last entry only", table});
  for (int code = 0xA0; code < 0xB0; ++code) table[code] = static_cast<unsigned short>(0xFF60 + code - 0xA0);
  cases.push_back({"high bytes in one row", table});
  for (int code = 0; code < 256; ++code) table[code] = static_cast<unsigned short>(code);
  for (int code = 0x80; code < 0xA0; ++code) table[code] = static_cast<unsigned short>(0x2000 + code);
  cases.push_back({"high bytes in 0x80..0x9F, as a Windows code page has them", table});
  for (int code = 0; code < 256; ++code) table[code] = static_cast<unsigned short>(random());
  cases.push_back({"random 16-bit values", table});
  for (int code = 0; code < 256; ++code) table[code] = static_cast<unsigned short>(0xFFFF - code);
  cases.push_back({"descending from 0xFFFF", table});
  return cases;
}

// The paths of this build's processor family (a path the processor at hand
// lacks is skipped with a message).
std::vector<SingleByteLookupPath> AllPaths() {
#if defined(__aarch64__)
  return {SingleByteLookupPath::Scalar, SingleByteLookupPath::Neon};
#else
  return {SingleByteLookupPath::Scalar, SingleByteLookupPath::Avx2, SingleByteLookupPath::Avx512Vbmi};
#endif
}

std::vector<unsigned char> RandomBytes(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<unsigned char> bytes(n);
  for (auto& byte : bytes) byte = static_cast<unsigned char>(random());
  return bytes;
}

// Units written around the result that no lookup may touch.
constexpr size_t kGuard = 64;
constexpr unsigned short kGuardUnit = 0xA5A5;

// Looks up in[0..n) into a guarded buffer, outOffset units from its start,
// and says whether the units around the result were left alone.
struct Looked {
  bool ok;
  std::vector<unsigned short> units;
  bool guardsIntact;
};

Looked LookUpGuarded(const SingleByteLookup& lookup, SingleByteLookupPath path, const unsigned char* in, size_t n,
                     size_t outOffset) {
  std::vector<unsigned short> buffer(kGuard + outOffset + n + kGuard, kGuardUnit);
  unsigned short* out = buffer.data() + kGuard + outOffset;
  Looked looked;
  looked.ok = lookup.LookUpWith(path, in, n, out);
  looked.units.assign(out, out + n);
  looked.guardsIntact = true;
  for (size_t i = 0; i < kGuard + outOffset; ++i) looked.guardsIntact &= buffer[i] == kGuardUnit;
  for (size_t i = kGuard + outOffset + n; i < buffer.size(); ++i) looked.guardsIntact &= buffer[i] == kGuardUnit;
  return looked;
}

std::vector<unsigned short> Reference(const Table& table, const unsigned char* in, size_t n) {
  std::vector<unsigned short> units(n);
  zetv4::LookUpSingleBytesScalar(in, n, table.data(), units.data());
  return units;
}

// What a lookup must answer: false exactly when a unit is the forbidden code
// (the descending table has one).
bool Succeeds(const std::vector<unsigned short>& units) {
  for (unsigned short unit : units)
    if (unit == zetv4::kForbiddenCode) return false;
  return true;
}

class SingleByteLookupPaths : public ::testing::TestWithParam<SingleByteLookupPath> {
 protected:
  void SetUp() override {
    if (!zetv4::SingleByteLookupPathRuns(GetParam()))
      GTEST_SKIP() << "this processor does not run " << zetv4::SingleByteLookupPathName(GetParam());
  }
};

TEST_P(SingleByteLookupPaths, AgreesWithTheLoopOnEveryLengthAndStart) {
  const std::vector<unsigned char> bytes = RandomBytes(200 + 64, 7);
  for (const TableCase& tableCase : GeneratedTables()) {
    const SingleByteLookup lookup(tableCase.table.data());
    for (size_t start = 0; start < 8; ++start) {
      for (size_t n = 0; n <= 200; ++n) {
        const unsigned char* in = bytes.data() + start;
        const Looked looked = LookUpGuarded(lookup, GetParam(), in, n, start % 3);
        const std::vector<unsigned short> expected = Reference(tableCase.table, in, n);
        ASSERT_TRUE(looked.guardsIntact) << tableCase.what << ", start " << start << ", length " << n;
        ASSERT_EQ(looked.units, expected) << tableCase.what << ", start " << start << ", length " << n;
        ASSERT_EQ(looked.ok, Succeeds(expected)) << tableCase.what << ", start " << start << ", length " << n;
      }
    }
  }
}

TEST_P(SingleByteLookupPaths, AgreesWithTheLoopOnEveryByteValueAndLongTexts) {
  std::vector<unsigned char> everyByte(256);
  for (int code = 0; code < 256; ++code) everyByte[code] = static_cast<unsigned char>(code);
  std::vector<unsigned char> everyByteBackwards(everyByte.rbegin(), everyByte.rend());
  const std::vector<std::vector<unsigned char>> texts = {everyByte, everyByteBackwards, RandomBytes(65536 + 13, 8),
                                                         RandomBytes((1 << 20) + 5, 9)};
  for (const TableCase& tableCase : GeneratedTables()) {
    const SingleByteLookup lookup(tableCase.table.data());
    for (const auto& text : texts) {
      for (size_t start : {size_t{0}, size_t{1}, size_t{31}}) {
        const size_t n = text.size() - start;
        const Looked looked = LookUpGuarded(lookup, GetParam(), text.data() + start, n, 1);
        const std::vector<unsigned short> expected = Reference(tableCase.table, text.data() + start, n);
        ASSERT_TRUE(looked.guardsIntact);
        ASSERT_EQ(looked.units, expected) << tableCase.what << ", " << n << " bytes from " << start;
        ASSERT_EQ(looked.ok, Succeeds(expected)) << tableCase.what << ", " << n << " bytes from " << start;
      }
    }
  }
}

// Text whose codes need the high plane in one place only: each block of a
// path that skips the high plane where no code needs it, the overlapping
// last block included, has to find that one code wherever it is.
TEST_P(SingleByteLookupPaths, FindsTheOneCodeThatNeedsTheHighPlane) {
  for (const TableCase& tableCase : GeneratedTables()) {
    const SingleByteLookup lookup(tableCase.table.data());
    unsigned char plain = 0, needing = 0;
    bool found = false;
    for (int code = 0x20; code < 256 && !found; ++code) {
      if (tableCase.table[code] >> 8 != 0) {
        needing = static_cast<unsigned char>(code);
        found = true;
      }
    }
    if (!found) continue;
    for (int code = 0x20; code < 256; ++code) {
      if (tableCase.table[code] >> 8 == 0) {
        plain = static_cast<unsigned char>(code);
        break;
      }
    }
    for (size_t n : {size_t{1}, size_t{16}, size_t{17}, size_t{31}, size_t{32}, size_t{33}, size_t{48}, size_t{80}, size_t{100}}) {
      for (size_t at = 0; at < n; ++at) {
        std::vector<unsigned char> text(n, plain);
        text[at] = needing;
        const Looked looked = LookUpGuarded(lookup, GetParam(), text.data(), n, 0);
        ASSERT_EQ(looked.units, Reference(tableCase.table, text.data(), n)) << tableCase.what << ", " << n << " bytes, at " << at;
      }
    }
  }
}

TEST_P(SingleByteLookupPaths, FailsExactlyWhenAForbiddenEntryIsMet) {
  Table table(256);
  for (int code = 0; code < 256; ++code) table[code] = static_cast<unsigned short>(0x0400 + code);
  table[0x3F] = zetv4::kForbiddenCode;
  const SingleByteLookup lookup(table.data());
  EXPECT_TRUE(lookup.HasForbiddenCode());
  for (size_t n : {size_t{1}, size_t{31}, size_t{32}, size_t{80}, size_t{4099}}) {
    std::vector<unsigned char> text(n, 0x40);
    EXPECT_TRUE(LookUpGuarded(lookup, GetParam(), text.data(), n, 0).ok) << n;
    for (size_t at : {size_t{0}, n / 2, n - 1}) {
      std::vector<unsigned char> bad = text;
      bad[at] = 0x3F;
      const Looked looked = LookUpGuarded(lookup, GetParam(), bad.data(), n, 0);
      EXPECT_FALSE(looked.ok) << "forbidden byte at " << at << " of " << n;
      EXPECT_TRUE(looked.guardsIntact);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPath, SingleByteLookupPaths, ::testing::ValuesIn(AllPaths()),
                         [](const ::testing::TestParamInfo<SingleByteLookupPath>& info) {
                           std::string name = zetv4::SingleByteLookupPathName(info.param);
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// The restriction as the conversions apply it to single-byte values: above
// 0x7E LOW LINE, half-width katakana kept where asked, the forbidden code
// left for the conversion to refuse.
TEST(SingleByteLookup, FoldsTheRestrictionIntoItsEntries) {
  Table table(256);
  for (int code = 0; code < 256; ++code) table[code] = static_cast<unsigned short>(code);
  table[0x41] = 0x00E9;
  table[0x42] = 0xFF61;
  table[0x43] = 0xFF9F;
  table[0x44] = 0xFF60;
  table[0x45] = 0xFFA0;
  table[0x46] = zetv4::kForbiddenCode;
  struct Expected {
    Restriction restriction;
    unsigned short codes[8];  // entries of 0x41 to 0x46, then of 0x7E and 0x7F
  };
  const Expected cases[] = {
      {Restriction::None, {0x00E9, 0xFF61, 0xFF9F, 0xFF60, 0xFFA0, 0xFFFE, 0x7E, 0x7F}},
      {Restriction::Iso646, {0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0xFFFE, 0x7E, 0x5F}},
      {Restriction::Iso646KeepKatakana, {0x5F, 0xFF61, 0xFF9F, 0x5F, 0x5F, 0xFFFE, 0x7E, 0x5F}},
  };
  for (const Expected& expected : cases) {
    const SingleByteLookup lookup(table.data(), expected.restriction);
    const unsigned short* entries = lookup.Entries();
    const unsigned short got[8] = {entries[0x41], entries[0x42], entries[0x43], entries[0x44],
                                   entries[0x45], entries[0x46], entries[0x7E], entries[0x7F]};
    EXPECT_EQ(0, std::memcmp(got, expected.codes, sizeof got)) << static_cast<int>(expected.restriction);
    EXPECT_TRUE(lookup.HasForbiddenCode());
    // Every path stores the folded entries.
    const std::vector<unsigned char> text = RandomBytes(300, 3);
    std::vector<unsigned short> folded(lookup.Entries(), lookup.Entries() + 256);
    for (SingleByteLookupPath path : AllPaths()) {
      if (!zetv4::SingleByteLookupPathRuns(path)) continue;
      std::vector<unsigned short> units(text.size());
      lookup.LookUpWith(path, text.data(), text.size(), units.data());
      EXPECT_EQ(units, Reference(folded, text.data(), text.size())) << zetv4::SingleByteLookupPathName(path);
    }
  }
}

TEST(SingleByteLookup, OneOffLookupAgreesWithTheLoopShortAndLong) {
  const Table table = GeneratedTables().back().table;
  for (size_t n : {size_t{0}, size_t{5}, size_t{1023}, size_t{1024}, size_t{100001}}) {
    const std::vector<unsigned char> text = RandomBytes(n, static_cast<unsigned>(n));
    std::vector<unsigned short> units(n);
    zetv4::LookUpSingleBytesUnprepared(text.data(), n, table.data(), units.data());
    EXPECT_EQ(units, Reference(table, text.data(), n)) << n;
  }
}

// Asked for a path the processor lacks, the lookup takes one it has: the
// result is right and no unknown instruction is run.
TEST(SingleByteLookup, RunsOnlyPathsThisProcessorHas) {
  EXPECT_TRUE(zetv4::SingleByteLookupPathRuns(zetv4::BestSingleByteLookupPath()));
  EXPECT_TRUE(zetv4::SingleByteLookupPathRuns(SingleByteLookupPath::Scalar));
  const std::vector<unsigned char> text = RandomBytes(1000, 5);
  for (const TableCase& tableCase : GeneratedTables()) {
    const SingleByteLookup lookup(tableCase.table.data());
    EXPECT_TRUE(zetv4::SingleByteLookupPathRuns(lookup.Path())) << tableCase.what;
    for (SingleByteLookupPath path : AllPaths()) {
      std::vector<unsigned short> units(text.size());
      lookup.LookUpWith(path, text.data(), text.size(), units.data());
      EXPECT_EQ(units, Reference(tableCase.table, text.data(), text.size()))
          << tableCase.what << ", " << zetv4::SingleByteLookupPathName(path);
    }
  }
}

}  // namespace
