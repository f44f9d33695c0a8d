// Every shipped table file with its converters: the catalogue's, then those
// of the code pages only v4conv reads. IBM's sets come from ICU's IBM
// table of their CCSID, the standards' sets from glibc. The national PV sets
// are house sets with no public definition: their rows use the nearest
// standard national variant, and users who have the house tables put them
// earlier on the path.
#include "TableFileRows.h"

#include <cstring>

namespace v4tablegen {

namespace {
const CodeLayout kSingle = CodeLayout::SingleByte;
const CodeLayout kEbcdic = CodeLayout::SingleByteEbcdic;
const CodeLayout kUnshifted = CodeLayout::DoubleByteUnshifted;
const CodeLayout kShifted = CodeLayout::DoubleByteShifted;
const Backend kIcu = Backend::Icu;
const Backend kIconv = Backend::Iconv;

// ICU's IBM-943 table: JIS X 0208-1983 order with the NEC row 13, the NEC
// selection of IBM's extension and IBM's extension, the edition that Windows
// code page 932 text round-trips with.
const char kIbm943[] = "ibm-943_P15A-2003";
const char kIbm930[] = "ibm-930_P120-1999";
const char kIbm933[] = "ibm-933_P110-1995";
// ICU's EUC-JP: glibc's lacks the NEC row 13 (lead byte 0xAD) and the IBM
// extension rows (lead bytes 0xF9 to 0xFC).
const char kEucJp2007[] = "euc-jp-2007";
}  // namespace

const TableFileRow kTableFileRows[] = {
    // Standard sets.
    {"CPIA850", kSingle, {{kIconv, "IBM850", 0x00, 0xFF}}, {}},
    {"CPIA932", kUnshifted, {{kIcu, kIbm943, 0x00, 0xFF}}, {{kIcu, kIbm943, 0x01, 0xFF}}},
    {"CPIA932S", kSingle, {{kIcu, kIbm943, 0x00, 0xFF}}, {}},
    {"CPPA932S", kSingle, {{kIcu, kIbm943, 0x00, 0xFF}}, {}},
    {"CPIE930", kShifted, {{kIcu, kIbm930, 0x00, 0xFF}}, {{kIcu, kIbm930, 0x01, 0xFF}}},
    {"CPIE887", kEbcdic, {{kIcu, kIbm930, 0x00, 0xFF}}, {}},
    {"CPIE933", kShifted, {{kIcu, kIbm933, 0x00, 0xFF}}, {{kIcu, kIbm933, 0x01, 0xFF}}},
    {"CPIE881", kEbcdic, {{kIcu, kIbm933, 0x00, 0xFF}}, {}},
    // EUC-CN: glibc's GBK code page (936) writes its forms of KATAKANA
    // MIDDLE DOT and HORIZONTAL BAR, MIDDLE DOT and EM DASH, into A1A4 and A1AA.
    {"CPECN",
     kUnshifted,
     {{kIconv, "EUC-CN", 0x00, 0xFF}},
     {{kIconv, "EUC-CN", 0x01, 0xFF}},
     {{kIconv, "CP936", 0xA1, 0xFE}},
     u"\u00B7\u2014"},
    // EUC-JP: ICU's euc-jp-2007 also reads SS2 E0..E2 (CENT, POUND and NOT
    // SIGN), and writes 932's forms of WAVE DASH, DOUBLE VERTICAL LINE, MINUS
    // SIGN, CENT, POUND and NOT SIGN into the JIS codes.
    {"CPEJP",
     kUnshifted,
     {{kIconv, "EUC-JP", 0x00, 0xFF}},
     {{kIconv, "EUC-JP", 0x01, 0xFF},
      {kIcu, kEucJp2007, 0x8E, 0x8E},
      {kIcu, kEucJp2007, 0xAD, 0xAD},
      {kIcu, kEucJp2007, 0xF9, 0xFC}},
     {{kIcu, kEucJp2007, 0xA1, 0xFE}},
     u"\uFF5E\u2225\uFF0D\uFFE0\uFFE1\uFFE2"},
    {"CPEKR", kUnshifted, {{kIconv, "EUC-KR", 0x00, 0xFF}}, {{kIconv, "EUC-KR", 0x01, 0xFF}}},
    {"CPETW", kUnshifted, {{kIconv, "EUC-TW", 0x00, 0xFF}}, {{kIconv, "EUC-TW", 0x01, 0xFF}}},
    {"CPXI1", kSingle, {{kIconv, "ISO-8859-1", 0x00, 0xFF}}, {}},
    {"CPXI2", kSingle, {{kIconv, "ISO-8859-2", 0x00, 0xFF}}, {}},
    {"CPXI3", kSingle, {{kIconv, "ISO-8859-3", 0x00, 0xFF}}, {}},
    {"CPXI4", kSingle, {{kIconv, "ISO-8859-4", 0x00, 0xFF}}, {}},
    {"CPXI5", kSingle, {{kIconv, "ISO-8859-5", 0x00, 0xFF}}, {}},
    {"CPXI7", kSingle, {{kIconv, "ISO-8859-7", 0x00, 0xFF}}, {}},
    {"CPXI8", kSingle, {{kIconv, "ISO-8859-8", 0x00, 0xFF}}, {}},
    {"CPXI9", kSingle, {{kIconv, "ISO-8859-9", 0x00, 0xFF}}, {}},
    {"CPXI646", kSingle, {{kIconv, "ANSI_X3.4-1968", 0x00, 0xFF}}, {}},
    // National PV sets, ASCII variants.
    {"CPPAUS", kSingle, {{kIconv, "ANSI_X3.4-1968", 0x00, 0xFF}}, {}},
    {"CPPAUK", kSingle, {{kIconv, "BS_4730", 0x00, 0xFF}}, {}},
    {"CPPADT", kSingle, {{kIconv, "DIN_66003", 0x00, 0xFF}}, {}},
    {"CPPAFR", kSingle, {{kIconv, "NF_Z_62-010", 0x00, 0xFF}}, {}},
    {"CPPAIT", kSingle, {{kIconv, "IT", 0x00, 0xFF}}, {}},
    {"CPPASW", kSingle, {{kIconv, "SEN_850200_B", 0x00, 0xFF}}, {}},
    {"CPPAJP", kSingle, {{kIconv, "JIS_C6220-1969-RO", 0x00, 0x7F}, {kIconv, "IBM932", 0xA1, 0xDF}}, {}},
    // National PV sets, EBCDIC variants: IBM's tables of the national CCSIDs.
    // IBM-290 gives its katakana in half width, the forms that single-byte
    // Japanese text carries and the keep-katakana rule lets pass.
    {"CPPEUS", kEbcdic, {{kIcu, "ibm-37_P100-1995", 0x00, 0xFF}}, {}},
    {"CPPEUK", kEbcdic, {{kIcu, "ibm-285_P100-1995", 0x00, 0xFF}}, {}},
    {"CPPEDT", kEbcdic, {{kIcu, "ibm-273_P100-1995", 0x00, 0xFF}}, {}},
    {"CPPEFR", kEbcdic, {{kIcu, "ibm-297_P100-1995", 0x00, 0xFF}}, {}},
    {"CPPEIT", kEbcdic, {{kIcu, "ibm-280_P100-1995", 0x00, 0xFF}}, {}},
    {"CPPESW", kEbcdic, {{kIcu, "ibm-278_P100-1995", 0x00, 0xFF}}, {}},
    {"CPPEJP", kEbcdic, {{kIcu, "ibm-290_P100-1995", 0x00, 0xFF}}, {}},
};

const size_t kTableFileRowCount = sizeof kTableFileRows / sizeof kTableFileRows[0];

const TableFileRow kV4convTableFileRows[] = {
    // Windows code page 932 (Microsoft's Shift-JIS): glibc's WINDOWS-31J, which
    // reads the controls as they are (0x1A is U+001A, no IBM rotation), and
    // the single bytes Windows reads but glibc refuses, as Windows reads them.
    {"CPMS932",
     kUnshifted,
     {{kIconv, "WINDOWS-31J", 0x00, 0xFF}},
     {{kIconv, "WINDOWS-31J", 0x01, 0xFF}},
     {},
     u"",
     {{0x80, u'\u0080'}, {0xA0, u'\uF8F0'}, {0xFD, u'\uF8F1'}, {0xFE, u'\uF8F2'}, {0xFF, u'\uF8F3'}}},
    // EBCDIC: IBM's tables of the Latin-1 CCSIDs (1047 of z/OS Unix, 500
    // international) and the euro editions of the national CCSIDs.
    {"CPIE1047", kEbcdic, {{kIcu, "ibm-1047_P100-1995", 0x00, 0xFF}}, {}},
    {"CPIE500", kEbcdic, {{kIcu, "ibm-500_P100-1995", 0x00, 0xFF}}, {}},
    {"CPIE1140", kEbcdic, {{kIcu, "ibm-1140_P100-1997", 0x00, 0xFF}}, {}},
    {"CPIE1141", kEbcdic, {{kIcu, "ibm-1141_P100-1997", 0x00, 0xFF}}, {}},
    {"CPIE1142", kEbcdic, {{kIcu, "ibm-1142_P100-1997", 0x00, 0xFF}}, {}},
    {"CPIE1143", kEbcdic, {{kIcu, "ibm-1143_P100-1997", 0x00, 0xFF}}, {}},
    {"CPIE1144", kEbcdic, {{kIcu, "ibm-1144_P100-1997", 0x00, 0xFF}}, {}},
    {"CPIE1145", kEbcdic, {{kIcu, "ibm-1145_P100-1997", 0x00, 0xFF}}, {}},
    {"CPIE1146", kEbcdic, {{kIcu, "ibm-1146_P100-1997", 0x00, 0xFF}}, {}},
    {"CPIE1147", kEbcdic, {{kIcu, "ibm-1147_P100-1997", 0x00, 0xFF}}, {}},
    {"CPIE1148", kEbcdic, {{kIcu, "ibm-1148_P100-1997", 0x00, 0xFF}}, {}},
    {"CPIE1149", kEbcdic, {{kIcu, "ibm-1149_P100-1997", 0x00, 0xFF}}, {}},
};

const size_t kV4convTableFileRowCount = sizeof kV4convTableFileRows / sizeof kV4convTableFileRows[0];

const TableFileRow* FindTableFileRow(const char* file) {
  for (const TableFileRow& row : kTableFileRows) {
    if (std::strcmp(row.file, file) == 0) return &row;
  }
  for (const TableFileRow& row : kV4convTableFileRows) {
    if (std::strcmp(row.file, file) == 0) return &row;
  }
  return nullptr;
}

bool IsV4convTableFileRow(const TableFileRow* row) {
  for (const TableFileRow& v4conv : kV4convTableFileRows) {
    if (row == &v4conv) return true;
  }
  return false;
}

}  // namespace v4tablegen
