// A legacy set number resolved, once, against the catalogue and the national
// code page of the moment: the table file to read, its type and base coding,
// and the single-byte partner whose file completes a double-byte set.
#ifndef ZETV4CSLEGACYSET_H
#define ZETV4CSLEGACYSET_H

#include "catalogue/ZETV4PrivateExport.h"

// Legacy set numbers run from 1 to this.
constexpr int kLastLegacySetNumber = 335;

struct ZETV4CSLegacySet {
  int number;               // the set asked for
  int national;             // number, or the national set a generic PV set (1, 2) stands for now
  const char* file;         // table file of the national set, or null (the catalogue's constant)
  int type;                 // 1 single-byte, 2 double-byte, 8 UCS-2 (zetv4::k...Type)
  int base;                 // 1 EBCDIC, 2 ASCII, 4 ISO (zetv4::k...Base)
  int partner;              // single-byte partner set, a generic one as its national set; 0 when none
  const char* partnerFile;  // the partner's table file, or null
};

// 1 and *set filled when the catalogue knows num, else 0 and *set all zero.
// The generic PV sets and the partner follow the national code page at the
// time of the call, so a set is resolved afresh for every conversion.
ZETV4_PRIVATE_API int ResolveLegacySet(int num, ZETV4CSLegacySet* set);

#endif
