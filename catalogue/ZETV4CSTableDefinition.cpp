// The character-set catalogue, indexed directly by V4 character-set number.
#include "ZETV4CSTableDefinition.h"

// A row's position in the included list is its set number, so inserting or dropping one renumbers
// every set after it.
const ZETV4CSDefinitionStruct ZETV4CSTableDefinition::_ZETV4CSTable[336] = {
#include "catalogue/ZETV4CSCharacterSetRows.inc"
};

namespace {

// Last index of the 336 rows; change it together with the array size, or RowOf could read past the
// end.
constexpr int kLastSetNumber = 335;
constexpr ZETV4CSDefinitionStruct kEmptyRow = {};

// Out-of-range numbers read as the empty row.
const ZETV4CSDefinitionStruct& RowOf(const ZETV4CSDefinitionStruct* table, int num) {
  if (num < 1 || num > kLastSetNumber) return kEmptyRow;
  return table[num];
}

}  // namespace

// The name decides: 0, 336 and an unnamed row within the range all give 0.
int ZETV4CSTableDefinition::IsAvailable(int num) { return RowOf(_ZETV4CSTable, num).Name != nullptr ? 1 : 0; }

const char* ZETV4CSTableDefinition::GetNameFromNum(int num) { return RowOf(_ZETV4CSTable, num).Name; }

int ZETV4CSTableDefinition::GetTypeFromNum(int num) { return RowOf(_ZETV4CSTable, num).Type; }

int ZETV4CSTableDefinition::GetBaseFromNum(int num) { return RowOf(_ZETV4CSTable, num).Base; }

int ZETV4CSTableDefinition::GetSBCSFromNum(int num) { return RowOf(_ZETV4CSTable, num).SBCS; }

const char* ZETV4CSTableDefinition::GetFileFromNum(int num) { return RowOf(_ZETV4CSTable, num).File; }

// Copies nothing, as the table is static and constant.
ZETV4CSTableDefinition& ZETV4CSTableDefinition::operator=(const ZETV4CSTableDefinition&) { return *this; }
