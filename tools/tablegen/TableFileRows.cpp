// Every shipped table file with its converter. The national PV sets are house
// sets with no public definition: their rows use the nearest standard national
// variant, and users who have the house tables put them earlier on the path.
// glibc's IBM290 gives its katakana in full width where IBM's own tables, and
// IBM930's single-byte codes, give the half-width forms; CPPEJP takes those.
#include "TableFileRows.h"

#include <cstring>

namespace v4tablegen {

namespace {
const CodeLayout kSingle = CodeLayout::SingleByte;
const CodeLayout kEbcdic = CodeLayout::SingleByteEbcdic;
const CodeLayout kUnshifted = CodeLayout::DoubleByteUnshifted;
const CodeLayout kShifted = CodeLayout::DoubleByteShifted;
const CodeAdjustment kAsGiven = CodeAdjustment::None;
const CodeAdjustment kHalfWidth = CodeAdjustment::HalfWidthKatakana;
}  // namespace

const TableFileRow kTableFileRows[] = {
    // Standard sets.
    {"CPIA850", kSingle, {{"IBM850", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPIA932", kUnshifted, {{"IBM932", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPIA932S", kSingle, {{"IBM932", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPPA932S", kSingle, {{"IBM932", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPIE930", kShifted, {{"IBM930", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPIE887", kEbcdic, {{"IBM930", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPIE933", kShifted, {{"IBM933", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPIE881", kEbcdic, {{"IBM933", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPECN", kUnshifted, {{"EUC-CN", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPEJP", kUnshifted, {{"EUC-JP", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPEKR", kUnshifted, {{"EUC-KR", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPETW", kUnshifted, {{"EUC-TW", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPXI1", kSingle, {{"ISO-8859-1", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPXI2", kSingle, {{"ISO-8859-2", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPXI3", kSingle, {{"ISO-8859-3", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPXI4", kSingle, {{"ISO-8859-4", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPXI5", kSingle, {{"ISO-8859-5", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPXI7", kSingle, {{"ISO-8859-7", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPXI8", kSingle, {{"ISO-8859-8", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPXI9", kSingle, {{"ISO-8859-9", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPXI646", kSingle, {{"ANSI_X3.4-1968", 0x00, 0xFF}, {}}, kAsGiven},
    // National PV sets, ASCII variants.
    {"CPPAUS", kSingle, {{"ANSI_X3.4-1968", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPPAUK", kSingle, {{"BS_4730", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPPADT", kSingle, {{"DIN_66003", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPPAFR", kSingle, {{"NF_Z_62-010", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPPAIT", kSingle, {{"IT", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPPASW", kSingle, {{"SEN_850200_B", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPPAJP", kSingle, {{"JIS_C6220-1969-RO", 0x00, 0x7F}, {"IBM932", 0xA1, 0xDF}}, kAsGiven},
    // National PV sets, EBCDIC variants.
    {"CPPEUS", kEbcdic, {{"IBM037", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPPEUK", kEbcdic, {{"IBM285", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPPEDT", kEbcdic, {{"IBM273", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPPEFR", kEbcdic, {{"IBM297", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPPEIT", kEbcdic, {{"IBM280", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPPESW", kEbcdic, {{"IBM278", 0x00, 0xFF}, {}}, kAsGiven},
    {"CPPEJP", kEbcdic, {{"IBM290", 0x00, 0xFF}, {}}, kHalfWidth},
};

const size_t kTableFileRowCount = sizeof kTableFileRows / sizeof kTableFileRows[0];

const TableFileRow* FindTableFileRow(const char* file) {
  for (const TableFileRow& row : kTableFileRows) {
    if (std::strcmp(row.file, file) == 0) return &row;
  }
  return nullptr;
}

}  // namespace v4tablegen
