// The fixed table that maps the locale's default ANSI code-page name to the
// session's legacy character set.
#ifndef ZETV5CSLOCALETABLE_H
#define ZETV5CSLOCALETABLE_H

struct ZETV5CSLocaleRow {
  const char16_t* name;  // code-page name, compared exactly and with letter case
  int v4Num;             // V4 character-set number of the session
  int type;              // 1 single-byte, 2 double-byte
  int lang;              // 0 none, 1 JP, 2 KR, 3 TW, 4 CN
};

enum { ZETV5CS_LOCALE_ROWS = 22 };
extern const ZETV5CSLocaleRow ZETV5CSLocaleTable[ZETV5CS_LOCALE_ROWS];

// Row whose name equals name (NUL-terminated), or -1 when none does.
int FindLocaleRow(const char16_t* name);

#endif
