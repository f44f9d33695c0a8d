// The shipped code-page table files, read with the library's own readers and
// held against what glibc's iconv converters say about every code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "IconvProbe.h"
#include "ShippedTableFiles.h"
#include "ZETV4CSFileDefinition.h"
#include "tables/ZETV4CSTableFile.h"

namespace reffiles {
namespace {

const std::string kReffiles = std::string(ZETV4_SOURCE_DIR) + "/reffiles";
const std::string kCodepageFolder = kReffiles + "/NLS/codepage";
// Fill for the tests' tables: no converter here maps a code to U+FFFF, so an
// entry still holding it is one that no line of the file set.
const unsigned short kUnset = 0xFFFF;
const unsigned char kShiftOut = 0x0E;
const unsigned char kShiftIn = 0x0F;

int TableSize(const ShippedFile& file) { return IsDoubleByte(file.layout) ? 65536 : 256; }

std::string PathOf(const ShippedFile& file) { return kCodepageFolder + "/" + file.name + ".codepage"; }

// Every converter the file's codes come from, so a test can skip without one.
std::vector<const char*> ConvertersOf(const ShippedFile& file) {
  std::vector<const char*> converters;
  for (const CodeSource& source : file.sources) {
    if (source.converter != nullptr) converters.push_back(source.converter);
  }
  if (file.halfWidthKatakanaFrom != nullptr) converters.push_back(file.halfWidthKatakanaFrom);
  return converters;
}

const char* MissingConverter(const ShippedFile& file) {
  for (const char* converter : ConvertersOf(file)) {
    if (!HasConverter(converter)) return converter;
  }
  return nullptr;
}

#define SKIP_WITHOUT_CONVERTERS(file)                                                               \
  do {                                                                                              \
    if (const char* missing = MissingConverter(file))                                               \
      GTEST_SKIP() << "glibc iconv on this machine has no converter " << missing << " for " << (file).name; \
  } while (0)

// A value a table file can hold: one BMP character that is neither iconv's
// replacement character nor the library's fail mark.
bool IsTableValue(const std::vector<unsigned int>& characters) {
  if (characters.size() != 1) return false;
  const unsigned int c = characters[0];
  return c < 0x10000 && !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFD && c != 0xFFFE;
}

bool IsHalfWidthKatakana(unsigned int c) { return c >= 0xFF61 && c <= 0xFF9F; }

// What iconv says each code of the file's set stands for: kUnset where the
// file must have no line.
std::vector<unsigned short> ExpectedTable(const ShippedFile& file) {
  std::vector<unsigned short> expected(TableSize(file), kUnset);
  std::vector<unsigned int> characters;
  for (const CodeSource& source : file.sources) {
    if (source.converter == nullptr) break;
    LegacyDecoder decoder(source.converter);
    for (unsigned int code = source.first; code <= source.last; ++code) {
      if (IsEbcdic(file.layout) && (code == kShiftOut || code == kShiftIn)) continue;
      if (decoder.Decode(std::string(1, static_cast<char>(code)), &characters) && IsTableValue(characters)) {
        expected[code] = static_cast<unsigned short>(characters[0]);
      }
    }
  }
  if (IsDoubleByte(file.layout)) {
    LegacyDecoder decoder(file.sources[0].converter);
    const bool shifted = file.layout == Layout::DoubleByteShifted;
    for (unsigned int lead = 1; lead <= 0xFF; ++lead) {
      for (unsigned int trail = 1; trail <= 0xFF; ++trail) {
        if (shifted && (lead == kShiftOut || lead == kShiftIn || trail == kShiftOut || trail == kShiftIn)) continue;
        std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
        if (shifted) bytes = std::string(1, static_cast<char>(kShiftOut)) + bytes + static_cast<char>(kShiftIn);
        if (decoder.Decode(bytes, &characters) && IsTableValue(characters)) {
          expected[lead << 8 | trail] = static_cast<unsigned short>(characters[0]);
        }
      }
    }
  }
  if (file.halfWidthKatakanaFrom != nullptr) {
    LegacyDecoder decoder(file.halfWidthKatakanaFrom);
    for (unsigned int code = 0; code <= 0xFF; ++code) {
      if (expected[code] == kUnset) continue;
      if (decoder.Decode(std::string(1, static_cast<char>(code)), &characters) && characters.size() == 1 &&
          IsHalfWidthKatakana(characters[0])) {
        expected[code] = static_cast<unsigned short>(characters[0]);
      }
    }
  }
  return expected;
}

// Decodes legacy bytes by looking each code up in a forward table, taking the
// set's shift bytes or two-byte codes into account.
std::u16string DecodeWithTable(const ShippedFile& file, const std::vector<unsigned short>& table,
                               const std::string& text) {
  std::u16string decoded;
  bool doubleByteState = false;
  for (size_t i = 0; i < text.size();) {
    const unsigned int byte = static_cast<unsigned char>(text[i]);
    const unsigned int next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (file.layout == Layout::DoubleByteShifted && (byte == kShiftOut || byte == kShiftIn)) {
      doubleByteState = byte == kShiftOut;
      ++i;
    } else if (doubleByteState || (file.layout == Layout::DoubleByteUnshifted && i + 1 < text.size() &&
                                   table[byte << 8 | next] != kUnset)) {
      decoded += static_cast<char16_t>(table[byte << 8 | next]);
      i += 2;
    } else {
      decoded += static_cast<char16_t>(table[byte]);
      ++i;
    }
  }
  return decoded;
}

class ShippedTableFile : public ::testing::TestWithParam<ShippedFile> {
 protected:
  void SetUp() override {
    setenv("ZETReffilesPath", kReffiles.c_str(), 1);
    ResetReferencePath();
  }
  void TearDown() override { ResetReferencePath(); }
};

// The reader's buffer holds 79 characters of a line, newline included; the
// inverse table keeps the last line of a shared value, so the code order is
// part of the file's meaning.
// "0x" + codeDigits upper-case hex digits, a blank, "0x" + 4 of them.
bool IsDataLine(const std::string& line, size_t codeDigits) {
  const std::string shape = "0x" + std::string(codeDigits, 'H') + " 0xHHHH";
  if (line.size() != shape.size()) return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    const char c = line[i];
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    if (shape[i] == 'H' ? !hex : c != shape[i]) return false;
  }
  return true;
}

TEST_P(ShippedTableFile, LinesFitTheReaderAndCodesAscend) {
  const ShippedFile& file = GetParam();
  std::ifstream in(PathOf(file), std::ios::binary);
  ASSERT_TRUE(in) << PathOf(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front(), "*START CP*");
  EXPECT_EQ(lines.back(), "*END CP*");
  for (const std::string& line : lines) EXPECT_LE(line.size() + 1, 79u) << line;

  long previous = -1;
  for (size_t i = 3; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    const bool single = IsDataLine(line, 2);
    ASSERT_TRUE(single || (IsDoubleByte(file.layout) && IsDataLine(line, 4))) << line;
    const long code = std::strtol(line.c_str(), nullptr, 16);
    EXPECT_EQ(single, code <= 0xFF) << "code width of " << line;
    ASSERT_GT(code, previous) << "codes out of order at " << line;
    previous = code;
  }
}

// Every code holds what iconv gives for it, no other code has a line, and no
// code has two: the file's code count is the converter's.
TEST_P(ShippedTableFile, ForwardTableHoldsWhatTheConverterGives) {
  const ShippedFile& file = GetParam();
  SKIP_WITHOUT_CONVERTERS(file);
  std::vector<unsigned short> table(TableSize(file), kUnset);
  ASSERT_EQ(ReadTransTableFile(file.name, TableSize(file), table.data()), 1);

  const std::vector<unsigned short> expected = ExpectedTable(file);
  size_t mappedCodes = 0;
  std::ostringstream differences;
  int differenceCount = 0;
  for (size_t code = 0; code < expected.size(); ++code) {
    if (expected[code] != kUnset) ++mappedCodes;
    if (table[code] != expected[code] && ++differenceCount <= 8) {
      differences << std::hex << " code 0x" << code << ": file 0x" << table[code] << ", iconv 0x" << expected[code]
                  << ";";
    }
  }
  EXPECT_EQ(differenceCount, 0) << differences.str();

  std::vector<ZETV4CSInversEntry> lines(ZETV4CS_INVERSE_ENTRIES);
  int lineCount = 0;
  ASSERT_EQ(ReadTransTableInversEntriesFile(file.name, ZETV4CS_INVERSE_ENTRIES, lines.data(), &lineCount), 1);
  EXPECT_EQ(static_cast<size_t>(lineCount), mappedCodes);
}

// The text writer needs a code for LOW LINE, and a double-byte set one for
// FULLWIDTH LOW LINE, to stand in for what the set cannot hold.
TEST_P(ShippedTableFile, InverseTableHoldsTheSubstitutes) {
  const ShippedFile& file = GetParam();
  std::vector<unsigned char> inverse(2 * ZETV4CS_INVERSE_ENTRIES, 0xFF);
  ASSERT_EQ(ReadTransTableInversFile(file.name, ZETV4CS_INVERSE_ENTRIES, inverse.data()), 1);
  EXPECT_EQ(inverse[2 * 0x005F], 0x00);
  EXPECT_NE(inverse[2 * 0x005F + 1], 0xFF);
  if (IsDoubleByte(file.layout)) {
    EXPECT_NE(inverse[2 * 0xFF3F], 0x00);
    EXPECT_NE(inverse[2 * 0xFF3F], 0xFF);
  }
}

TEST_P(ShippedTableFile, SampleTextDecodesToTheOriginal) {
  const ShippedFile& file = GetParam();
  SKIP_WITHOUT_CONVERTERS(file);
  std::vector<unsigned short> table(TableSize(file), kUnset);
  ASSERT_EQ(ReadTransTableFile(file.name, TableSize(file), table.data()), 1);
  for (const CodeSource& source : file.sources) {
    if (source.converter == nullptr) break;
    std::string bytes;
    ASSERT_TRUE(EncodeUtf8(source.converter, source.sample, &bytes)) << source.converter << " cannot hold " << source.sample;
    std::u16string original;
    ASSERT_TRUE(Utf8ToUcs2(source.decoded != nullptr ? source.decoded : source.sample, &original));
    EXPECT_EQ(DecodeWithTable(file, table, bytes), original) << source.sample;
  }
}

INSTANTIATE_TEST_SUITE_P(Reffiles, ShippedTableFile, ::testing::ValuesIn(kShippedFiles, kShippedFiles + kShippedFileCount),
                         [](const ::testing::TestParamInfo<ShippedFile>& info) { return std::string(info.param.name); });

// The folder holds exactly the shipped files; each is a catalogued file of the
// width and coding the catalogue gives it, and the catalogued files without a
// public definition are absent.
TEST(ShippedTableFiles, FolderHoldsTheCataloguedFilesWithPublicDefinitions) {
  std::set<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(kCodepageFolder)) {
    present.insert(entry.path().filename().string());
  }
  std::set<std::string> expected;
  for (size_t i = 0; i < kShippedFileCount; ++i) {
    const ShippedFile& file = kShippedFiles[i];
    expected.insert(std::string(file.name) + ".codepage");
    const int row = ZETV4CSFileDefinition::IsAvailable(file.name);
    ASSERT_NE(row, 0) << file.name;
    EXPECT_EQ(ZETV4CSFileDefinition::GetTypeFromFile(row), IsDoubleByte(file.layout) ? 2 : 1) << file.name;
    EXPECT_EQ(ZETV4CSFileDefinition::GetBaseFromFile(row) == 1, IsEbcdic(file.layout)) << file.name;
  }
  EXPECT_EQ(present, expected);
  for (size_t i = 0; i < kFilesNotShippedCount; ++i) {
    EXPECT_NE(ZETV4CSFileDefinition::IsAvailable(kFilesNotShipped[i]), 0) << kFilesNotShipped[i];
  }
}

}  // namespace
}  // namespace reffiles
