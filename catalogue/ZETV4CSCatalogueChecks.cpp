// Compile-time checks that the catalogue's tables agree with each other: the
// character-set rows, the table-file rows and the named set facts.
#include "catalogue/ZETV4CSSetFacts.h"
#include "catalogue/ZETV4Codes.h"
#include "ZETV4CSFileDefinition.h"
#include "ZETV4CSTableDefinition.h"

namespace {

// The index of a row is its set number, so the order of the included rows carries meaning. The
// array is constexpr so that the assertions below can read it during compilation.
constexpr ZETV4CSDefinitionStruct kCharacterSets[] = {
#include "catalogue/ZETV4CSCharacterSetRows.inc"
};
constexpr ZETV4CSFileDefStruct kTableFiles[] = {
#include "catalogue/ZETV4CSFileRows.inc"
};
constexpr int kSetRows = static_cast<int>(sizeof(kCharacterSets) / sizeof(kCharacterSets[0]));
constexpr int kFileRows = static_cast<int>(sizeof(kTableFiles) / sizeof(kTableFiles[0]));
static_assert(kSetRows == 336, "one character-set row per set number 0..335");
// ZETV4CSFileDefinition.cpp includes the same rows into an array of fixed size 75, where missing
// rows would be zero-filled without an error; this count catches them.
static_assert(kFileRows == zetv4::kCataloguedTableFiles + 1, "the file catalogue has 74 files after its empty row 0");

// Stops at the first difference or at the end of a, so the last comparison holds only when both
// texts end together: "CP" against "CPX" compares NUL with X and fails. Neither pointer may be
// null.
constexpr bool SameText(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

constexpr int FileRowOf(const char* name) {
  // Row 0 is the empty row, which frees 0 to mean not found.
  for (int row = 1; row < kFileRows; ++row)
    if (SameText(kTableFiles[row].Name, name)) return row;
  return 0;
}

// The range test must come first: indexing outside the array is not a constant expression and
// would stop the build.
constexpr bool IsCatalogued(int set) { return set >= 1 && set < kSetRows && kCharacterSets[set].Name != nullptr; }

constexpr bool IsOfType(int set, int type) { return IsCatalogued(set) && kCharacterSets[set].Type == type; }

// Every set that names a table file names a catalogued file of its own type
// and base coding.
constexpr bool EverySetFileIsCatalogued() {
  for (int set = 1; set < kSetRows; ++set) {
    const ZETV4CSDefinitionStruct& row = kCharacterSets[set];
    // A set without a table file is valid and has nothing to match.
    if (row.File == nullptr) continue;
    const int file = FileRowOf(row.File);
    if (file == 0 || kTableFiles[file].Type != row.Type || kTableFiles[file].Base != row.Base) return false;
  }
  return true;
}

// Each national set of the generic PV sets is a single-byte set of the
// generic set's base coding.
template <size_t N>
constexpr bool NationalSetsFit(const zetv4::NationalPVSets (&table)[N], size_t firstRow) {
  // firstRow skips the {0, 0} placeholder of the interoperability table, which would fail the type
  // test; the model table has no such row and starts at 0.
  for (size_t row = firstRow; row < N; ++row) {
    if (!IsOfType(table[row].ascii, zetv4::kSingleByteType) || !IsOfType(table[row].ebcdic, zetv4::kSingleByteType))
      return false;
    // The type test above has already proved both numbers to be in range. For code page 1, set 11
    // must share the base of set 1, and set 26 that of set 2.
    if (kCharacterSets[table[row].ascii].Base != kCharacterSets[zetv4::kGenericAsciiPVSet].Base) return false;
    if (kCharacterSets[table[row].ebcdic].Base != kCharacterSets[zetv4::kGenericEbcdicPVSet].Base) return false;
  }
  return true;
}

// The two national-set tables agree on code pages 1 to 5 and 9; they differ
// on 6, 7 and 8 by design.
constexpr bool NationalTablesAgreeWhereTheyShould() {
  constexpr int kAgreeing[] = {1, 2, 3, 4, 5, 9};
  for (int page : kAgreeing) {
    const zetv4::NationalPVSets& interop = zetv4::kInteropNationalSets[page];
    // The model table has no row 0, hence the shift: page 5 compares interop row 5 with model row
    // 4, both {10, 25}.
    const zetv4::NationalPVSets& model = zetv4::kModelNationalSets[page - 1];
    if (interop.ascii != model.ascii || interop.ebcdic != model.ebcdic) return false;
  }
  // Ten interoperability rows against nine model rows.
  return sizeof(zetv4::kInteropNationalSets) / sizeof(zetv4::kInteropNationalSets[0]) ==
         sizeof(zetv4::kModelNationalSets) / sizeof(zetv4::kModelNationalSets[0]) + 1;
}

template <size_t N>
constexpr bool AllOfType(const int (&sets)[N], int type) {
  for (int set : sets)
    if (!IsOfType(set, type)) return false;
  return true;
}

// Types are not compared here, so a list may include double-byte sets, as kIso646SupersetSets does
// with 33.
template <size_t N>
constexpr bool AllCatalogued(const int (&sets)[N]) {
  for (int set : sets)
    if (!IsCatalogued(set)) return false;
  return true;
}

static_assert(EverySetFileIsCatalogued(), "a set names a table file the file catalogue lacks or types otherwise");
static_assert(NationalSetsFit(zetv4::kInteropNationalSets, 1) && NationalSetsFit(zetv4::kModelNationalSets, 0),
              "a national PV set is not a single-byte set of its generic set's base coding");
static_assert(NationalTablesAgreeWhereTheyShould(), "the two national-set tables differ on a shared code page");
static_assert(IsOfType(zetv4::kIso646Set, zetv4::kSingleByteType), "the ISO 646 set is single-byte");
static_assert(IsOfType(zetv4::kJapaneseSessionSet, zetv4::kDoubleByteType), "the Japanese session set is double-byte");
static_assert(AllOfType(zetv4::kKeepKatakanaSets, zetv4::kSingleByteType), "katakana-keeping sets are single-byte");
static_assert(AllOfType(zetv4::kDoubleByteSessionSets, zetv4::kDoubleByteType),
              "double-byte session sets are double-byte");
static_assert(AllCatalogued(zetv4::kIso646SupersetSets) && AllCatalogued(zetv4::kCodePageDependentSets) &&
                  AllCatalogued(zetv4::kNotForModelDataSets),
              "a set fact names a set the catalogue lacks");

}  // namespace
