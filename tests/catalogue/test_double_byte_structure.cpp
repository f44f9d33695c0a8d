// The double-byte structure of table files: each row describes a catalogued
// double-byte file without shift bytes, and every double-byte code of the
// shipped file is a lead byte and a trail byte of its row (or, in EUC-JP, a
// single shift and a half-width katakana byte).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "ZETV4CSFileDefinition.h"
#include "catalogue/ZETV4CSDoubleByteStructure.h"
#include "catalogue/ZETV4Codes.h"
#include "engine/ShippedTables.h"

namespace {

using namespace zetv4;

bool InAny(const ByteRange (&ranges)[2], unsigned byte) { return InRange(ranges[0], byte) || InRange(ranges[1], byte); }

TEST(DoubleByteStructure, RowsDescribeCataloguedTableDecidedFiles) {
  std::set<std::string> files;
  for (const DoubleByteStructure& row : kDoubleByteStructures) {
    SCOPED_TRACE(row.file);
    EXPECT_TRUE(files.insert(row.file).second) << "listed once";
    const int fileRow = ZETV4CSFileDefinition::IsAvailable(row.file);
    ASSERT_NE(fileRow, 0);
    EXPECT_EQ(ZETV4CSFileDefinition::GetTypeFromFile(fileRow), kDoubleByteType);
    EXPECT_NE(ZETV4CSFileDefinition::GetBaseFromFile(fileRow), kEbcdicBase) << "shift bytes decide EBCDIC text";
    EXPECT_LE(row.lead[0].first, row.lead[0].last);
    EXPECT_LE(row.trail[0].first, row.trail[0].last);
    // 0 ends a text and the single shifts are handled apart: neither leads.
    EXPECT_FALSE(InAny(row.lead, 0));
    if (row.euc != EucKind::None) {
      EXPECT_FALSE(InAny(row.lead, kEucSingleShift2));
      EXPECT_FALSE(InAny(row.lead, kEucSingleShift3));
    }
    EXPECT_EQ(DoubleByteStructureOf(row.file), &row);
  }
  EXPECT_EQ(DoubleByteStructureOf("CPIA938"), nullptr) << "its table decides";
  EXPECT_EQ(DoubleByteStructureOf(nullptr), nullptr);
}

TEST(DoubleByteStructure, ShippedCodesFitTheirRow) {
  for (const DoubleByteStructure& row : kDoubleByteStructures) {
    if (!std::filesystem::exists(ShippedFile(row.file))) continue;
    SCOPED_TRACE(row.file);
    int doubleByteCodes = 0;
    for (const auto& [code, ucs] : ReadShippedLines(row.file)) {
      if (code <= 0xFF) continue;
      ++doubleByteCodes;
      const unsigned lead = code >> 8, trail = code & 0xFF;
      if (row.euc == EucKind::Japanese && lead == kEucSingleShift2) {
        EXPECT_TRUE(InRange(kEucCodeBytes, trail)) << std::hex << code;
        continue;
      }
      EXPECT_TRUE(InAny(row.lead, lead) && InAny(row.trail, trail)) << std::hex << code;
    }
    EXPECT_GT(doubleByteCodes, 1000);
  }
}

}  // namespace
