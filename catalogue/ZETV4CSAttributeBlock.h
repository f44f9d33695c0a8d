// The code-set attribute block: the catalogue's facts as parallel arrays of
// 512 entries per set number (entry of set n at index n - 1), in the layout
// the legacy model code reads. Constant data, fixed at compile time.
#ifndef ZETV4CSATTRIBUTEBLOCK_H
#define ZETV4CSATTRIBUTEBLOCK_H

#include <stddef.h>
#include <stdint.h>

enum { ZETV4CS_ATTRIBUTE_SETS = 512, ZETV4CS_ATTRIBUTE_NAME_CHARS = 24, ZETV4CS_ATTRIBUTE_FILE_CHARS = 8 };

struct ZETV4CSAttributeBlock {
  int32_t type[ZETV4CS_ATTRIBUTE_SETS];
  int32_t singleBytePartner[ZETV4CS_ATTRIBUTE_SETS];
  int32_t doubleByteCode[ZETV4CS_ATTRIBUTE_SETS];
  int32_t highestCode[ZETV4CS_ATTRIBUTE_SETS];
  int32_t baseCoding[ZETV4CS_ATTRIBUTE_SETS];
  int32_t codePageDependent[ZETV4CS_ATTRIBUTE_SETS];                // logical
  char name[ZETV4CS_ATTRIBUTE_SETS][ZETV4CS_ATTRIBUTE_NAME_CHARS];  // blank-padded
  int32_t nameLength[ZETV4CS_ATTRIBUTE_SETS];
  int32_t available[ZETV4CS_ATTRIBUTE_SETS];                            // logical
  char fileName[ZETV4CS_ATTRIBUTE_SETS][ZETV4CS_ATTRIBUTE_FILE_CHARS];  // blank-padded, NULs when none
  int32_t fileNameLength[ZETV4CS_ATTRIBUTE_SETS];
  int32_t finalWord;  // logical, true
};

// The arrays follow each other without gaps, as in the legacy common block.
static_assert(offsetof(ZETV4CSAttributeBlock, name) == 6 * 4 * ZETV4CS_ATTRIBUTE_SETS, "attribute block layout");
static_assert(offsetof(ZETV4CSAttributeBlock, nameLength) == (6 * 4 + 24) * ZETV4CS_ATTRIBUTE_SETS,
              "attribute block layout");
static_assert(offsetof(ZETV4CSAttributeBlock, fileName) == (8 * 4 + 24) * ZETV4CS_ATTRIBUTE_SETS,
              "attribute block layout");
static_assert(offsetof(ZETV4CSAttributeBlock, finalWord) == (9 * 4 + 24 + 8) * ZETV4CS_ATTRIBUTE_SETS,
              "attribute block layout");
static_assert(sizeof(ZETV4CSAttributeBlock) == (9 * 4 + 24 + 8) * ZETV4CS_ATTRIBUTE_SETS + 4, "attribute block layout");

extern const ZETV4CSAttributeBlock ZETV4CSCodeSetAttributes;

// Logicals of the legacy model code: all bits set is true; tested by bit 0.
enum { ZETV4_TRUE = -1, ZETV4_FALSE = 0 };
inline bool ZETV4IsTrue(int32_t logical) { return (logical & 1) != 0; }

// The validity test of the model-data routines: 1..512 and available.
inline bool ZETV4CSIsAvailableForModelData(int set) {
  return set >= 1 && set <= ZETV4CS_ATTRIBUTE_SETS && ZETV4IsTrue(ZETV4CSCodeSetAttributes.available[set - 1]);
}

#endif
