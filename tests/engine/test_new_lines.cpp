// EBCDIC line ends both ways: by default NL (0x15) reads as NEL (U+0085) and
// LF (0x25) as LF, as IBM's tables have them; swapped (as ICU's swaplfnl
// converters do), NL reads as LF and LF as NEL, and U+000A and U+0085 write
// back as 0x15 and 0x25, on every path: single-byte text (its vector lookup
// too), text with shift bytes, the encoders of one and of both widths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "catalogue/ZETV4Codes.h"
#include "codec/ZETV4CSCodec.h"
#include "codec/ZETV4CSLoadedTable.h"
#include "support/Environment.h"
#include "support/SourceTree.h"
#include "tables/ZETV4CSLoadedTables.h"

namespace {

using namespace zetv4;
using Bytes = std::vector<unsigned char>;
using Units = std::vector<unsigned short>;

class NewLines : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { zetv4test::SetVariable("ZETReffilesPath", zetv4test::ShippedReffiles()); }
};

Units Decode(int set, NewLine newLine, Restriction restriction, const Bytes& bytes) {
  const LoadedTable* table = LoadForwardOfSet(set);
  EXPECT_NE(table, nullptr);
  DecodeCodec codec = table->Decoder(restriction);
  codec.options.newLine = newLine;
  Units units(bytes.size());
  DecodeOutcome outcome;
  EXPECT_TRUE(DecodeLegacyText(codec, bytes.data(), bytes.size(), units.data(), outcome));
  units.resize(outcome.units);
  return units;
}

Bytes Encode(int set, NewLine newLine, const Units& units) {
  const LoadedTable* table = LoadInverseOfSet(set);
  EXPECT_NE(table, nullptr);
  EncodeCodec codec = table->Encoder(false);
  codec.options.newLine = newLine;
  Bytes bytes(MixedWidthCapacity(codec, units.size()));
  if (table->type == kSingleByteType) {
    EncodeOutcome outcome;
    EXPECT_TRUE(EncodeLegacyText(codec, units.data(), units.size(), bytes.data(), outcome));
    bytes.resize(outcome.bytes);
  } else {
    MixedWidthOutcome outcome;
    EXPECT_TRUE(EncodeMixedWidthText(codec, units.data(), units.size(), bytes.data(), outcome));
    bytes.resize(outcome.bytes);
  }
  return bytes;
}

// A line of n letters (C1 'A') ended by NL, then one ended by LF.
Bytes Lines(size_t n) {
  Bytes bytes(n, 0xC1);
  bytes.push_back(0x15);
  bytes.insert(bytes.end(), n, 0xC1);
  bytes.push_back(0x25);
  return bytes;
}

TEST_F(NewLines, SwappedBothWaysOnEveryPath) {
  for (size_t n : {size_t{1}, size_t{700}}) {  // short text, and long enough for the vector lookup
    const Bytes bytes = Lines(n);
    Units table(n, u'A'), swapped(n, u'A');
    table.push_back(0x85);
    swapped.push_back(0x0A);
    table.insert(table.end(), n, u'A');
    swapped.insert(swapped.end(), n, u'A');
    table.push_back(0x0A);
    swapped.push_back(0x85);
    EXPECT_EQ(Decode(20, NewLine::AsTable, Restriction::None, bytes), table) << n;
    EXPECT_EQ(Decode(20, NewLine::SwapLfNl, Restriction::None, bytes), swapped) << n;
    EXPECT_EQ(Encode(20, NewLine::AsTable, table), bytes) << n;
    EXPECT_EQ(Encode(20, NewLine::SwapLfNl, swapped), bytes) << n;
  }
  // Set 47 (EBCDIC-KJI): NL and LF in single-byte state among double-byte runs.
  const Bytes shifted = {0xF1, 0x15, 0x0E, 0x45, 0x41, 0x0F, 0x25, 0xF2};
  const Units asTable = {u'1', 0x85, 0x4E00, 0x0A, u'2'}, swapped = {u'1', 0x0A, 0x4E00, 0x85, u'2'};
  EXPECT_EQ(Decode(47, NewLine::AsTable, Restriction::None, shifted), asTable);
  EXPECT_EQ(Decode(47, NewLine::SwapLfNl, Restriction::None, shifted), swapped);
  EXPECT_EQ(Encode(47, NewLine::AsTable, asTable), shifted);
  EXPECT_EQ(Encode(47, NewLine::SwapLfNl, swapped), shifted);
}

TEST_F(NewLines, SwappedTextRoundTripsEveryByte) {
  Bytes every;
  const LoadedTable* table = LoadForwardOfSet(20);
  ASSERT_NE(table, nullptr);
  for (int byte = 1; byte < 256; ++byte) {
    const bool shift = byte == kShiftOut || byte == kShiftIn;  // refused in single-byte text
    if (table->forward[byte] != kForbiddenCode && !shift) every.push_back(static_cast<unsigned char>(byte));
  }
  EXPECT_EQ(Encode(20, NewLine::SwapLfNl, Decode(20, NewLine::SwapLfNl, Restriction::None, every)), every);
}

TEST_F(NewLines, ARestrictedCodecKeepsItsTable) {
  const Bytes bytes = Lines(3);
  EXPECT_EQ(Decode(20, NewLine::SwapLfNl, Restriction::Iso646, bytes),
            Decode(20, NewLine::AsTable, Restriction::Iso646, bytes));
}

}  // namespace
