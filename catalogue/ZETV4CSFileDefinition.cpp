// The catalogue of code-page table files, for callers that name a file.
#include "ZETV4CSFileDefinition.h"

#include <string.h>

const ZETV4CSFileDefStruct ZETV4CSFileDefinition::_ZETV4CSFileTable[75] = {
    /*  0 */ {nullptr, 0, 0},
    /*  1 */ {"CPPA932S", 1, 2},
    /*  2 */ {"CPPADT", 1, 2},
    /*  3 */ {"CPPAFR", 1, 2},
    /*  4 */ {"CPPAIT", 1, 2},
    /*  5 */ {"CPPAJP", 1, 2},
    /*  6 */ {"CPPASW", 1, 2},
    /*  7 */ {"CPPAUK", 1, 2},
    /*  8 */ {"CPPAUS", 1, 2},
    /*  9 */ {"CPPEDT", 1, 1},
    /* 10 */ {"CPPEFR", 1, 1},
    /* 11 */ {"CPPEIT", 1, 1},
    /* 12 */ {"CPPEJP", 1, 1},
    /* 13 */ {"CPPESW", 1, 1},
    /* 14 */ {"CPPEUK", 1, 1},
    /* 15 */ {"CPPEUS", 1, 1},
    /* 16 */ {"CPECN", 2, 2},
    /* 17 */ {"CPEJP", 2, 2},
    /* 18 */ {"CPEKR", 2, 2},
    /* 19 */ {"CPETW", 2, 2},
    /* 20 */ {"CPIA850", 1, 2},
    /* 21 */ {"CPIA932", 2, 2},
    /* 22 */ {"CPIA932S", 1, 2},
    /* 23 */ {"CPIA938", 2, 2},
    /* 24 */ {"CPIE881", 1, 1},
    /* 25 */ {"CPIE882", 1, 1},
    /* 26 */ {"CPIE883", 1, 1},
    /* 27 */ {"CPIE884", 1, 1},
    /* 28 */ {"CPIE886", 1, 1},
    /* 29 */ {"CPIE887", 1, 1},
    /* 30 */ {"CPIE888", 1, 1},
    /* 31 */ {"CPIE930", 2, 1},
    /* 32 */ {"CPIE933", 2, 1},
    /* 33 */ {"CPXI1", 1, 4},
    /* 34 */ {"CPXI2", 1, 4},
    /* 35 */ {"CPXI3", 1, 4},
    /* 36 */ {"CPXI4", 1, 4},
    /* 37 */ {"CPXI5", 1, 4},
    /* 38 */ {"CPXI646", 1, 4},
    /* 39 */ {"CPXI7", 1, 4},
    /* 40 */ {"CPXI8", 1, 4},
    /* 41 */ {"CPXI9", 1, 4},
    /* 42 */ {"FCPVDC", 1, 2},
    /* 43 */ {"FCPVDT", 1, 2},
    /* 44 */ {"FCPVES", 1, 2},
    /* 45 */ {"FCPVFC", 1, 2},
    /* 46 */ {"FCPVFT", 1, 2},
    /* 47 */ {"FCPVHB", 1, 2},
    /* 48 */ {"FCPVIS", 1, 2},
    /* 49 */ {"FCPVIT", 1, 2},
    /* 50 */ {"FCPVJP", 1, 2},
    /* 51 */ {"FCPVSD", 1, 2},
    /* 52 */ {"FCPVUK", 1, 2},
    /* 53 */ {"FCPVUS", 1, 2},
    /* 54 */ {"FCS932", 1, 2},
    /* 55 */ {"FCSET9", 1, 2},
    /* 56 */ {"FCSF01", 1, 2},
    /* 57 */ {"FCSF02", 1, 2},
    /* 58 */ {"FCSF03", 1, 2},
    /* 59 */ {"FCUSER1", 1, 2},
    /* 60 */ {"FCUSER2", 1, 2},
    /* 61 */ {"FCUSER3", 1, 2},
    /* 62 */ {"FCUSER4", 1, 2},
    /* 63 */ {"FCUSER5", 1, 2},
    /* 64 */ {"FCUSER6", 1, 2},
    /* 65 */ {"FCUSER7", 1, 2},
    /* 66 */ {"FCUSER8", 1, 2},
    /* 67 */ {"FCUSER9", 1, 2},
    /* 68 */ {"FCUSER10", 1, 2},
    /* 69 */ {"FCUSER11", 1, 2},
    /* 70 */ {"FCUSER12", 1, 2},
    /* 71 */ {"FCUSER13", 2, 2},
    /* 72 */ {"FCUSER14", 2, 2},
    /* 73 */ {"FCUSER15", 2, 2},
    /* 74 */ {"FCUSER16", 2, 2},
};

namespace {

constexpr int kLastFileRow = 74;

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
