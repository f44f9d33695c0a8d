// The catalogue of code-page table files, for callers that name a file.
#include "ZETV4CSFileDefinition.h"

#include <string.h>

#include "catalogue/ZETV4Codes.h"

const ZETV4CSFileDefStruct ZETV4CSFileDefinition::_ZETV4CSFileTable[75] = {
#include "catalogue/ZETV4CSFileRows.inc"
};

namespace {

constexpr int kLastFileRow = zetv4::kCataloguedTableFiles;

bool IsFileRow(int row) { return row >= 1 && row <= kLastFileRow; }

}  // namespace

// A linear scan in row order: the names are not sorted, and the first equal
// name decides. Whole-string comparison, so case and trailing blanks count.
int ZETV4CSFileDefinition::IsAvailable(const char* file) {
  if (file == nullptr) return 0;
  for (int row = 1; row <= kLastFileRow; ++row) {
    if (strcmp(_ZETV4CSFileTable[row].Name, file) == 0) return row;
  }
  return 0;
}

int ZETV4CSFileDefinition::GetTypeFromFile(int row) { return IsFileRow(row) ? _ZETV4CSFileTable[row].Type : 0; }

int ZETV4CSFileDefinition::GetBaseFromFile(int row) { return IsFileRow(row) ? _ZETV4CSFileTable[row].Base : 0; }

ZETV4CSFileDefinition& ZETV4CSFileDefinition::operator=(const ZETV4CSFileDefinition&) { return *this; }
