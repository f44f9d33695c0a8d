// Facts about particular legacy sets that the session, the national code page,
// the code-set attribute block and the model-data routines ask about, named
// once here beside the catalogue rows they refine.
#ifndef ZETV4CSSETFACTS_H
#define ZETV4CSSETFACTS_H

#include <stddef.h>

namespace zetv4 {

// The generic PV sets: they stand for the national set of the configured
// national code page.
constexpr int kGenericAsciiPVSet = 1;
constexpr int kGenericEbcdicPVSet = 2;

constexpr int kIso646Set = 59;           // ISO 646: the session set when the locale names no known code page
constexpr int kJapaneseSessionSet = 33;  // IBM-932: the Japanese session

// The national sets of the generic PV sets, by national code page.
struct NationalPVSets {
  int ascii;
  int ebcdic;
};

// As the interoperability code page maps them, for code pages 1..9 (row 0:
// the code page is not read yet).
constexpr NationalPVSets kInteropNationalSets[] = {
    /* - */ {0, 0},
    /* 1 FR */ {11, 26},
    /* 2 US */ {5, 20},
    /* 3 DT */ {8, 23},
    /* 4 IT */ {9, 24},
    /* 5 JP */ {10, 25},
    /* 6 US */ {5, 20},
    /* 7 SW */ {7, 22},
    /* 8 UK */ {6, 21},
    /* 9 US */ {5, 20},
};

// As the model-data routines (trcpv) map them, for code pages 1..9. It
// differs from the interoperability table for code pages 6, 7 and 8, and
// stored models depend on this one.
constexpr NationalPVSets kModelNationalSets[] = {
    /* 1 FR */ {11, 26},
    /* 2 US */ {5, 20},
    /* 3 DT */ {8, 23},
    /* 4 IT */ {9, 24},
    /* 5 JP */ {10, 25},
    /* 6 SW */ {7, 22},
    /* 7 UK */ {6, 21},
    /* 8 US */ {5, 20},
    /* 9 US */ {5, 20},
};

// Sets whose meaning follows the national PV code page.
constexpr int kCodePageDependentSets[] = {1, 2, 3, 12, 13, 14, 15, 27, 28};

// Catalogued sets that legacy model data may not name: the attribute block
// leaves them out.
constexpr int kNotForModelDataSets[] = {34, 35, 41, 42, 43, 44, 46, 83};

// Japanese single-byte sets whose half-width katakana a Japanese session keeps.
constexpr int kKeepKatakanaSets[] = {10, 25, 31, 3, 45};

// Sets whose text an ISO 646 session may copy unchanged: ISO 646 is a subset
// of each of them.
constexpr int kIso646SupersetSets[] = {60, 61, 65, 33, 80, 81, 82};

// Double-byte session sets for which writing to another set raises the
// double-byte session flags.
constexpr int kDoubleByteSessionSets[] = {33, 82, 81, 80};

template <size_t N>
constexpr bool IsOneOfSets(const int (&sets)[N], int set) {
  for (int member : sets)
    if (member == set) return true;
  return false;
}

}  // namespace zetv4

#endif
