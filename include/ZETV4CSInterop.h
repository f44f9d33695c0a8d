// The national PV code page from the interoperability setting.
#ifndef ZETV4CSINTEROP_H
#define ZETV4CSINTEROP_H

#include "ZETV4DataAdminExport.h"

class ZETV4_API ZETV4CSInterop {
 public:
  // Reads the setting, stores and returns the national code page (1..9).
  static int GetDefaultPVCP();
  // Generic sets 1 and 2 to their national sets; any other number unchanged.
  static int GetPVV4CS(int v4Set);

  ZETV4CSInterop& operator=(const ZETV4CSInterop&);

  // 0 until read, then 1..9.
  static int Default_PV_Code_Page;
};

#endif
