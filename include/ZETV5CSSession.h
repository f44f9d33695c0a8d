// The legacy character set that matches the session's own 8-bit text.
#ifndef ZETV5CSSESSION_H
#define ZETV5CSSESSION_H

#include "ZETV4DataAdminExport.h"

class ZETV4_API ZETV5CSSession {
 public:
  static void InitSession();
  static int GetSessionV4Num();
  static int GetSessionType();
  static int GetSessionLang();
  static int IsKeepKATAKANA(int v4Set);
  static int GetIsKeepKATAKANA();

  ZETV5CSSession& operator=(const ZETV5CSSession&);

  static char16_t _V5CSName[16];  // code-page name from the locale, or "ISO646"
  static int _V5CSV4Num;          // V4 character-set number of the session
  static int _V5CSType;           // 1 single-byte, 2 double-byte
  static int _V5CSLang;           // 0 none, 1 JP, 2 KR, 3 TW, 4 CN
  static int _V5CSKeepKATAKANA;   // last keep-katakana answer
};

#endif
