// Catalogue of the legacy (V4) character sets, indexed by V4 character-set number.
#ifndef ZETV4CSTABLEDEFINITION_H
#define ZETV4CSTABLEDEFINITION_H

#include "ZETV4DataAdminExport.h"

// One row of the character-set catalogue; an unused row is all null and zero.
struct ZETV4CSDefinitionStruct {
  const char* Name;  // constant NUL-terminated set name, null in an empty row
  int Type;          // 1 single-byte, 2 double-byte, 8 UCS-2, 0 none
  int Base;          // 1 EBCDIC, 2 ASCII, 4 ISO, 0 none
  int SBCS;          // single-byte partner set, or 0
  const char* File;  // base name of the code-page table file, or null
};

class ZETV4_API ZETV4CSTableDefinition {
 public:
  static int IsAvailable(int num);
  static const char* GetNameFromNum(int num);
  static int GetTypeFromNum(int num);
  static int GetBaseFromNum(int num);
  static int GetSBCSFromNum(int num);
  static const char* GetFileFromNum(int num);

  ZETV4CSTableDefinition& operator=(const ZETV4CSTableDefinition&);

 private:
  static const ZETV4CSDefinitionStruct _ZETV4CSTable[336];
};

#endif
