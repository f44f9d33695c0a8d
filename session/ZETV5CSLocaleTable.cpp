// The locale table and its lookup.
#include "session/ZETV5CSLocaleTable.h"

const ZETV5CSLocaleRow ZETV5CSLocaleTable[ZETV5CS_LOCALE_ROWS] = {
    /*  0 */ {u"ISO8859-1", 60, 1, 0},
    /*  1 */ {u"iso81", 60, 1, 0},
    /*  2 */ {u"ISO8859-2", 61, 1, 0},
    /*  3 */ {u"iso82", 61, 1, 0},
    /*  4 */ {u"ISO8859-5", 65, 1, 0},
    /*  5 */ {u"iso85", 65, 1, 0},
    /*  6 */ {u"eucKR", 80, 2, 2},
    /*  7 */ {u"IBM-eucKR", 80, 2, 2},
    /*  8 */ {u"5601", 80, 2, 2},
    /*  9 */ {u"IBM-eucCN", 82, 2, 4},
    /* 10 */ {u"IBM-eucTW", 81, 2, 3},
    /* 11 */ {u"", 0, 0, 0},
    /* 12 */ {u"GB2312", 82, 2, 4},
    /* 13 */ {u"eucCN", 82, 2, 4},
    /* 14 */ {u"936", 82, 2, 4},
    /* 15 */ {u"949", 80, 2, 2},
    /* 16 */ {u"PCK", 33, 2, 1},
    /* 17 */ {u"IBM-932", 33, 2, 1},
    /* 18 */ {u"SJIS", 33, 2, 1},
    /* 19 */ {u"932", 33, 2, 1},
    /* 20 */ {u"1252", 60, 1, 0},
    /* 21 */ {u"iso88591", 60, 1, 0},
};

namespace {

// Unit by unit up to and including the terminator.
bool SameName(const char16_t* a, const char16_t* b) {
  for (;; ++a, ++b) {
    if (*a != *b) return false;
    if (*a == u'\0') return true;
  }
}

}  // namespace

// Searched from both ends at once, the front row before the back row in each
// step. Every name occurs once, so this finds the row an exact lookup finds.
int FindLocaleRow(const char16_t* name) {
  for (int front = 0, back = ZETV5CS_LOCALE_ROWS - 1; front <= back; ++front, --back) {
    if (SameName(name, ZETV5CSLocaleTable[front].name)) return front;
    if (SameName(name, ZETV5CSLocaleTable[back].name)) return back;
  }
  return -1;
}
