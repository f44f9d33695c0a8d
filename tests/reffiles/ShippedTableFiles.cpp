/*
 * Holds the expected make-up of each table file as constant rows: its byte layout, the converters
 * and code ranges its codes are taken from, and a sample text. BuildVendorTable turns one row into
 * a full table by asking the named converters, so a changed row changes what the tests expect. The
 * rows lie in two lists, which FindShippedFile searches in turn and IsV4convFile tells apart by
 * name. A third list names files that have no row. The layout predicates at the end decide whether
 * two-byte codes are built and whether the shift bytes are left out.
 */
#include "ShippedTableFiles.h"

#include <cstring>

namespace reffiles {

namespace {
const Layout kSingle = Layout::SingleByte;
const Layout kEbcdic = Layout::SingleByteEbcdic;
const Layout kUnshifted = Layout::DoubleByteUnshifted;
const Layout kShifted = Layout::DoubleByteShifted;
const Backend kIcu = Backend::Icu;
const Backend kIconv = Backend::Iconv;
// Named once because several rows share them: a double-byte set takes its single and its two-byte
// codes from the same converter, and the single-byte files beside it, such as CPIE887 beside
// CPIE930, reuse it.
const char kIbm943[] = "ibm-943_P15A-2003";
const char kIbm930[] = "ibm-930_P120-1999";
const char kIbm933[] = "ibm-933_P110-1995";
// Mixes ASCII, half-width kana and two-byte characters, so that converting it uses both the
// single-byte and the two-byte codes of the set.
const char kJapanese[] = "日本語のテキスト、ｶﾀｶﾅ ABC xyz ①Ⅰ№㈱ ～－∥―￤ 鯵鰺遙遥";
}  // namespace

// Order matters within a row, as an earlier source keeps the codes it reads. CPEJP takes what
// iconv's EUC-JP reads first, and ICU then fills only the gaps under the lead bytes 0x8E, 0xAD and
// 0xF9 to 0xFC. Ranges also leave holes: CPPAJP reads 0x00 to 0x7F from one set and 0xA1 to 0xDF
// from another, so 0x80 to 0xA0 and 0xE0 upwards have no code. Sources left out of a row have a
// null converter and are skipped. Two-byte ranges start at lead 0x01, which keeps their codes
// above 0xFF.
const ShippedFile kShippedFiles[] = {
    {"CPIA850", kSingle, {{kIconv, "IBM850", 0x00, 0xFF}}, {}, "Größe: 5½ m², Ærø, Çà ñ"},
    {"CPIA932", kUnshifted, {{kIcu, kIbm943, 0x00, 0xFF}}, {{kIcu, kIbm943, 0x01, 0xFF}}, kJapanese},
    {"CPIA932S", kSingle, {{kIcu, kIbm943, 0x00, 0xFF}}, {}, "ABC xyz ｱｲｳｴｵ 123 \\~"},
    {"CPPA932S", kSingle, {{kIcu, kIbm943, 0x00, 0xFF}}, {}, "ABC xyz ｱｲｳｴｵ 123 \\~"},
    {"CPIE930", kShifted, {{kIcu, kIbm930, 0x00, 0xFF}}, {{kIcu, kIbm930, 0x01, 0xFF}}, "ABC 日本語の文字です ｶﾀｶﾅ 〜‖ abc"},
    {"CPIE887", kEbcdic, {{kIcu, kIbm930, 0x00, 0xFF}}, {}, "ABC ｱｲｳ 123 abc"},
    {"CPIE933", kShifted, {{kIcu, kIbm933, 0x00, 0xFF}}, {{kIcu, kIbm933, 0x01, 0xFF}}, "KOREA 한국어 텍스트 abc"},
    {"CPIE881", kEbcdic, {{kIcu, kIbm933, 0x00, 0xFF}}, {}, "KOREA 123 abc"},
    {"CPECN", kUnshifted, {{kIconv, "EUC-CN", 0x00, 0xFF}}, {{kIconv, "EUC-CN", 0x01, 0xFF}}, "简体中文文本 abc",
     {kIconv, "CP936", 0xA1, 0xFE}, u"\u00B7\u2014"},  // 936's MIDDLE DOT and EM DASH
    {"CPEJP",
     kUnshifted,
     {{kIconv, "EUC-JP", 0x00, 0xFF}},
     {{kIconv, "EUC-JP", 0x01, 0xFF},
      {kIcu, "euc-jp-2007", 0x8E, 0x8E},
      {kIcu, "euc-jp-2007", 0xAD, 0xAD},
      {kIcu, "euc-jp-2007", 0xF9, 0xFC}},
     "日本語テキスト ｶﾅ abc ①⑳Ⅰ㈱№ 纊褜 ¢£¬",
     {kIcu, "euc-jp-2007", 0xA1, 0xFE},
     u"\uFF5E\u2225\uFF0D\uFFE0\uFFE1\uFFE2"},  // 932's forms of 〜 ‖ − ¢ £ ¬
    {"CPEKR", kUnshifted, {{kIconv, "EUC-KR", 0x00, 0xFF}}, {{kIconv, "EUC-KR", 0x01, 0xFF}}, "한국어 텍스트 abc"},
    {"CPETW", kUnshifted, {{kIconv, "EUC-TW", 0x00, 0xFF}}, {{kIconv, "EUC-TW", 0x01, 0xFF}}, "繁體中文文字 abc"},
    {"CPXI1", kSingle, {{kIconv, "ISO-8859-1", 0x00, 0xFF}}, {}, "Ça déjà vu, señor Müller"},
    {"CPXI2", kSingle, {{kIconv, "ISO-8859-2", 0x00, 0xFF}}, {}, "Žluťoučký kůň úpěl ďábelské ódy"},
    {"CPXI3", kSingle, {{kIconv, "ISO-8859-3", 0x00, 0xFF}}, {}, "Ġużeppi ħabib, ĉu ŝi"},
    {"CPXI4", kSingle, {{kIconv, "ISO-8859-4", 0x00, 0xFF}}, {}, "Ļaudis ķēniņš Ā ū ŗ"},
    {"CPXI5", kSingle, {{kIconv, "ISO-8859-5", 0x00, 0xFF}}, {}, "Съешь же ещё этих мягких булок"},
    {"CPXI7", kSingle, {{kIconv, "ISO-8859-7", 0x00, 0xFF}}, {}, "Καλημέρα κόσμε"},
    {"CPXI8", kSingle, {{kIconv, "ISO-8859-8", 0x00, 0xFF}}, {}, "שלום עולם"},
    {"CPXI9", kSingle, {{kIconv, "ISO-8859-9", 0x00, 0xFF}}, {}, "Çok güzel İstanbul, ğ ş ı"},
    {"CPXI646", kSingle, {{kIconv, "ANSI_X3.4-1968", 0x00, 0xFF}}, {}, "Hello, World! 0123 ~{}[]"},
    {"CPPAUS", kSingle, {{kIconv, "ANSI_X3.4-1968", 0x00, 0xFF}}, {}, "Hello, World! 0123 ~{}[]"},
    {"CPPAUK", kSingle, {{kIconv, "BS_4730", 0x00, 0xFF}}, {}, "£100 for tea"},
    {"CPPADT", kSingle, {{kIconv, "DIN_66003", 0x00, 0xFF}}, {}, "Größe Übel äöü ß"},
    {"CPPAFR", kSingle, {{kIconv, "NF_Z_62-010", 0x00, 0xFF}}, {}, "à ç é è ù £ §"},
    {"CPPAIT", kSingle, {{kIconv, "IT", 0x00, 0xFF}}, {}, "città perché così è"},
    {"CPPASW", kSingle, {{kIconv, "SEN_850200_B", 0x00, 0xFF}}, {}, "Åsa är här på ön"},
    {"CPPAJP",
     kSingle,
     {{kIconv, "JIS_C6220-1969-RO", 0x00, 0x7F}, {kIconv, "IBM932", 0xA1, 0xDF}},
     {},
     "¥100 ‾ ABC ｱｲｳｴｵ ﾞﾟ"},
    {"CPPEUS", kEbcdic, {{kIcu, "ibm-37_P100-1995", 0x00, 0xFF}}, {}, "Hello, World! ¢¬ é 0123"},
    {"CPPEUK", kEbcdic, {{kIcu, "ibm-285_P100-1995", 0x00, 0xFF}}, {}, "£5 cost ¯"},
    {"CPPEDT", kEbcdic, {{kIcu, "ibm-273_P100-1995", 0x00, 0xFF}}, {}, "Größe äöü ß"},
    {"CPPEFR", kEbcdic, {{kIcu, "ibm-297_P100-1995", 0x00, 0xFF}}, {}, "déjà vu ç"},
    {"CPPEIT", kEbcdic, {{kIcu, "ibm-280_P100-1995", 0x00, 0xFF}}, {}, "città è"},
    {"CPPESW", kEbcdic, {{kIcu, "ibm-278_P100-1995", 0x00, 0xFF}}, {}, "Åsa är här C:\\PATH É"},
    {"CPPEJP", kEbcdic, {{kIcu, "ibm-290_P100-1995", 0x00, 0xFF}}, {}, "ｱｲｳｴｵ｢｡｣ ABC 123 abc [~]"},
};
// Counted here, where the array is complete; the header declares it without a size, so sizeof
// cannot be used on it elsewhere.
const size_t kShippedFileCount = sizeof kShippedFiles / sizeof kShippedFiles[0];

// Initialisation goes by position, so CPMS932 fills the two members for other forms to reach its
// added codes. Those are five single bytes, for example 0xA0 read as U+F8F0, used only where the
// converter reads nothing; the zeroed entries after them end the list.
const ShippedFile kV4convFiles[] = {
    {"CPMS932",
     kUnshifted,
     {{kIconv, "WINDOWS-31J", 0x00, 0xFF}},
     {{kIconv, "WINDOWS-31J", 0x01, 0xFF}},
     "日本語のテキスト、ｶﾀｶﾅ ABC xyz ①Ⅰ№㈱ ～－∥―￤￢ 鯵鰺遙遥 \\~",
     {},
     u"",
     {{0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3}}},
    {"CPIE1047", kEbcdic, {{kIcu, "ibm-1047_P100-1995", 0x00, 0xFF}}, {}, "Hello [World] ^ ¬ ¢ Ý ¨ é 0123 {}|"},
    {"CPIE500", kEbcdic, {{kIcu, "ibm-500_P100-1995", 0x00, 0xFF}}, {}, "Grüße [x] ! | ¢ ¬ déjà"},
    {"CPIE1140", kEbcdic, {{kIcu, "ibm-1140_P100-1997", 0x00, 0xFF}}, {}, "Price: 5 € or $6 ¢ é"},
    {"CPIE1141", kEbcdic, {{kIcu, "ibm-1141_P100-1997", 0x00, 0xFF}}, {}, "Größe äöü ß 5 €"},
    {"CPIE1142", kEbcdic, {{kIcu, "ibm-1142_P100-1997", 0x00, 0xFF}}, {}, "Rødgrød med fløde, Århus 5 €"},
    {"CPIE1143", kEbcdic, {{kIcu, "ibm-1143_P100-1997", 0x00, 0xFF}}, {}, "Åsa är här på ön 5 €"},
    {"CPIE1144", kEbcdic, {{kIcu, "ibm-1144_P100-1997", 0x00, 0xFF}}, {}, "città perché così è 5 €"},
    {"CPIE1145", kEbcdic, {{kIcu, "ibm-1145_P100-1997", 0x00, 0xFF}}, {}, "¿Señor? ¡Año! 5 €"},
    {"CPIE1146", kEbcdic, {{kIcu, "ibm-1146_P100-1997", 0x00, 0xFF}}, {}, "£5 cost or 6 € ¯"},
    {"CPIE1147", kEbcdic, {{kIcu, "ibm-1147_P100-1997", 0x00, 0xFF}}, {}, "déjà vu ç 5 €"},
    {"CPIE1148", kEbcdic, {{kIcu, "ibm-1148_P100-1997", 0x00, 0xFF}}, {}, "Grüße [x] déjà 5 €"},
    {"CPIE1149", kEbcdic, {{kIcu, "ibm-1149_P100-1997", 0x00, 0xFF}}, {}, "Þórður Ægir ð 5 €"},
};
const size_t kV4convFileCount = sizeof kV4convFiles / sizeof kV4convFiles[0];

// Names must match exactly, including case, and must not be null, since strcmp reads them. The
// result points into a constant array, so it stays valid and is not to be freed. A name in both
// lists would give the row of the first.
const ShippedFile* FindShippedFile(const char* name) {
  for (const ShippedFile& file : kShippedFiles) {
    if (std::strcmp(file.name, name) == 0) return &file;
  }
  for (const ShippedFile& file : kV4convFiles) {
    if (std::strcmp(file.name, name) == 0) return &file;
  }
  return nullptr;
}

// Only the name is compared, so the two lists must not share one: a row of kShippedFiles with a
// name from kV4convFiles would be taken for a v4conv file.
bool IsV4convFile(const ShippedFile& file) {
  // By name: test parameters are copies.
  for (const ShippedFile& v4conv : kV4convFiles) {
    if (std::strcmp(file.name, v4conv.name) == 0) return true;
  }
  return false;
}

// None of these names has a row above, so FindShippedFile returns null for each. A file that gains
// a row has to leave this list.
const char* const kFilesNotShipped[] = {
    "CPIA938", "CPIE882", "CPIE883", "CPIE884", "CPIE886", "CPIE888",
    "FCPVDC",  "FCPVDT",  "FCPVES",  "FCPVFC",  "FCPVFT",  "FCPVHB",  "FCPVIS",   "FCPVIT",   "FCPVJP",
    "FCPVSD",  "FCPVUK",  "FCPVUS",  "FCS932",  "FCSET9",  "FCSF01",  "FCSF02",   "FCSF03",   "FCUSER1",
    "FCUSER2", "FCUSER3", "FCUSER4", "FCUSER5", "FCUSER6", "FCUSER7", "FCUSER8",  "FCUSER9",  "FCUSER10",
    "FCUSER11", "FCUSER12", "FCUSER13", "FCUSER14", "FCUSER15", "FCUSER16",
};
const size_t kFilesNotShippedCount = sizeof kFilesNotShipped / sizeof kFilesNotShipped[0];

bool IsDoubleByte(Layout layout) { return layout == Layout::DoubleByteUnshifted || layout == Layout::DoubleByteShifted; }

// The shifted double-byte layout counts as EBCDIC as well as double-byte, because SO and SI switch
// modes in it and cannot stand for characters. The unshifted one is double-byte only.
bool IsEbcdic(Layout layout) { return layout == Layout::SingleByteEbcdic || layout == Layout::DoubleByteShifted; }

}  // namespace reffiles
