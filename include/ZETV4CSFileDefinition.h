// Catalogue of the code-page table files, for callers that name a file, not a set.
#ifndef ZETV4CSFILEDEFINITION_H
#define ZETV4CSFILEDEFINITION_H

#include "ZETV4DataAdminExport.h"

struct ZETV4CSFileDefStruct {
  const char* Name;  // base name of the table file; null in row 0
  int Type;          // 1 single-byte, 2 double-byte
  int Base;          // 1 EBCDIC, 2 ASCII, 4 ISO
};

class ZETV4_API ZETV4CSFileDefinition {
 public:
  // Row number (1..74) of the file, 0 when it is not catalogued.
  static int IsAvailable(const char* file);
  static int GetTypeFromFile(int row);
  static int GetBaseFromFile(int row);

  ZETV4CSFileDefinition& operator=(const ZETV4CSFileDefinition&);

 private:
  static const ZETV4CSFileDefStruct _ZETV4CSFileTable[75];
};

#endif
