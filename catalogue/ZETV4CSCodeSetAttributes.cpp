// The code-set attribute block, derived at compile time from the catalogue
// rows and the few facts that only the block records.
#include "catalogue/ZETV4Codes.h"
#include "ZETV4CSTableDefinition.h"
#include "catalogue/ZETV4CSAttributeBlock.h"
#include "catalogue/ZETV4CSSetFacts.h"

namespace {

// Builds the whole attribute block as a constant while compiling. BuildCodeSetAttributes goes
// through the catalogue rows, leaves out the sets that HeldByBlock rejects and fills the entries
// of the rest, taking double-byte code ranges from the small table here. Two static_asserts check
// that table and the lists of set facts against the rows, and they cover what the builder does not
// test itself, such as names too long for their field.
constexpr ZETV4CSDefinitionStruct kCharacterSets[] = {
#include "catalogue/ZETV4CSCharacterSetRows.inc"
};
constexpr int kCatalogueRows = static_cast<int>(sizeof(kCharacterSets) / sizeof(kCharacterSets[0]));
static_assert(kCatalogueRows == 336, "the catalogue has one row per set number 0..335");

using zetv4::kCodePageDependentSets;
using zetv4::kNotForModelDataSets;

// First double-byte code and highest code of each double-byte set.
struct CodeRange {
  int set;
  int32_t doubleByteCode;
  int32_t highestCode;
};
// A double-byte set added to the block needs an entry here, or EveryHeldSetFits stops the build.
constexpr CodeRange kDoubleByteRanges[] = {
    {12, 0x8140, 0xFC4B},  {13, 0x8140, 0xFC4B},  {33, 0x8140, 0xFC4B},  {91, 0x8140, 0xFC4B},
    {14, 0xA1A1, 0xFDF9},  {80, 0xA1A1, 0xFDF9},  {15, 0xA1A1, 0xECFD},  {81, 0xA1A1, 0xECFD},
    {82, 0xA1E9, 0xFEDF},  {27, 0x4040, 0x7FFE},  {47, 0x4040, 0x7FFE},  {28, 0x4040, 0xDDFD},
    {48, 0x4040, 0xDDFD},  {332, 0x0000, 0x00FF}, {333, 0x0000, 0xFFFF}, {334, 0x0000, 0xFFFF},
    {335, 0x0000, 0xFFFF},
};
// The set member is unused in these two; only the codes are read from what CodesOf returns.
constexpr CodeRange kSingleByteCodes = {0, 0x00, 0xFF};
constexpr CodeRange kNoCodes = {0, 0, 0};  // UCS-2

using zetv4::kDoubleByteType;
using zetv4::kSingleByteType;

template <size_t N>
constexpr bool Contains(const int (&sets)[N], int set) {
  for (int listed : sets)
    if (listed == set) return true;
  return false;
}

constexpr bool HeldByBlock(int set) {
  // The order matters: the range test keeps the row lookup inside the array.
  return set >= 1 && set < kCatalogueRows && kCharacterSets[set].Name != nullptr && !Contains(kNotForModelDataSets, set);
}

constexpr CodeRange CodesOf(int set, int type) {
  if (type == kSingleByteType) return kSingleByteCodes;
  // A set that is neither single-byte nor listed falls through to zero codes.
  for (const CodeRange& range : kDoubleByteRanges)
    if (range.set == set) return range;
  return kNoCodes;
}

constexpr int TextLength(const char* text) {
  int length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

// Copies text into a fixed field padded with trailing blanks; returns its length.
constexpr int32_t PadWithBlanks(const char* text, char* field, int width) {
  const int length = TextLength(text);
  // Text longer than width is cut, yet its full length is returned; EveryHeldSetFits rules that
  // case out. No '\0' is added: AB in a field of 8 becomes AB and six blanks, with length 2.
  for (int k = 0; k < width; ++k) field[k] = k < length ? text[k] : ' ';
  return length;
}

constexpr ZETV4CSAttributeBlock BuildCodeSetAttributes() {
  // Everything starts as zero, which is also ZETV4_FALSE, so skipped sets and the entries past set
  // 335 read as not available.
  ZETV4CSAttributeBlock block{};
  for (int set = 1; set < kCatalogueRows; ++set) {
    if (!HeldByBlock(set)) continue;
    const ZETV4CSDefinitionStruct& row = kCharacterSets[set];
    const int entry = set - 1;
    const CodeRange codes = CodesOf(set, row.Type);
    block.type[entry] = row.Type;
    block.singleBytePartner[entry] = row.SBCS;
    block.doubleByteCode[entry] = codes.doubleByteCode;
    block.highestCode[entry] = codes.highestCode;
    block.baseCoding[entry] = row.Base;
    block.codePageDependent[entry] = Contains(kCodePageDependentSets, set) ? ZETV4_TRUE : ZETV4_FALSE;
    block.nameLength[entry] = PadWithBlanks(row.Name, block.name[entry], ZETV4CS_ATTRIBUTE_NAME_CHARS);
    block.available[entry] = ZETV4_TRUE;
    // Without a file the name keeps its NULs and the length stays 0.
    if (row.File != nullptr)
      block.fileNameLength[entry] = PadWithBlanks(row.File, block.fileName[entry], ZETV4CS_ATTRIBUTE_FILE_CHARS);
  }
  block.finalWord = ZETV4_TRUE;
  return block;
}

// Compile-time checks that the small tables above fit the catalogue rows.
constexpr bool SmallTablesNameHeldSets() {
  for (int set : kCodePageDependentSets)
    if (!HeldByBlock(set)) return false;
  for (const CodeRange& range : kDoubleByteRanges)
    if (!HeldByBlock(range.set) || kCharacterSets[range.set].Type != kDoubleByteType) return false;
  // HeldByBlock is false for each of these by definition, so the row's name is tested instead; a
  // number outside the catalogue fails to compile.
  for (int set : kNotForModelDataSets)
    if (kCharacterSets[set].Name == nullptr) return false;
  return true;
}

constexpr bool EveryHeldSetFits() {
  for (int set = 1; set < kCatalogueRows; ++set) {
    if (!HeldByBlock(set)) continue;
    const ZETV4CSDefinitionStruct& row = kCharacterSets[set];
    // A name of exactly 24 characters fits, because the field has no terminator.
    if (TextLength(row.Name) > ZETV4CS_ATTRIBUTE_NAME_CHARS) return false;
    if (row.File != nullptr && TextLength(row.File) > ZETV4CS_ATTRIBUTE_FILE_CHARS) return false;
    bool rangeListed = false;
    for (const CodeRange& range : kDoubleByteRanges) rangeListed = rangeListed || range.set == set;
    if (row.Type == kDoubleByteType && !rangeListed) return false;
  }
  return true;
}

static_assert(SmallTablesNameHeldSets(), "a listed set is not held by the block or has the wrong type");
static_assert(EveryHeldSetFits(), "a name or file name is too long, or a double-byte set lacks its code range");

}  // namespace

// Constant-initialised: no code runs for it when the library is loaded.
constexpr ZETV4CSAttributeBlock ZETV4CSCodeSetAttributes = BuildCodeSetAttributes();
