#include "ShippedTableFiles.h"

namespace reffiles {

namespace {
const Layout kSingle = Layout::SingleByte;
const Layout kEbcdic = Layout::SingleByteEbcdic;
const Layout kUnshifted = Layout::DoubleByteUnshifted;
const Layout kShifted = Layout::DoubleByteShifted;
}  // namespace

const ShippedFile kShippedFiles[] = {
    {"CPIA850", kSingle, {{"IBM850", 0x00, 0xFF, "Größe: 5½ m², Ærø, Çà ñ", nullptr}, {}}, nullptr},
    {"CPIA932", kUnshifted, {{"IBM932", 0x00, 0xFF, "日本語のテキスト、ｶﾀｶﾅ ABC xyz", nullptr}, {}}, nullptr},
    {"CPIA932S", kSingle, {{"IBM932", 0x00, 0xFF, "ABC xyz ｱｲｳｴｵ 123", nullptr}, {}}, nullptr},
    {"CPPA932S", kSingle, {{"IBM932", 0x00, 0xFF, "ABC xyz ｱｲｳｴｵ 123", nullptr}, {}}, nullptr},
    {"CPIE930", kShifted, {{"IBM930", 0x00, 0xFF, "ABC 日本語の文字です ｶﾀｶﾅ abc", nullptr}, {}}, nullptr},
    {"CPIE887", kEbcdic, {{"IBM930", 0x00, 0xFF, "ABC ｱｲｳ 123 abc", nullptr}, {}}, nullptr},
    {"CPIE933", kShifted, {{"IBM933", 0x00, 0xFF, "KOREA 한국어 텍스트 abc", nullptr}, {}}, nullptr},
    {"CPIE881", kEbcdic, {{"IBM933", 0x00, 0xFF, "KOREA 123 abc", nullptr}, {}}, nullptr},
    {"CPECN", kUnshifted, {{"EUC-CN", 0x00, 0xFF, "简体中文文本 abc", nullptr}, {}}, nullptr},
    {"CPEJP", kUnshifted, {{"EUC-JP", 0x00, 0xFF, "日本語テキスト ｶﾅ abc", nullptr}, {}}, nullptr},
    {"CPEKR", kUnshifted, {{"EUC-KR", 0x00, 0xFF, "한국어 텍스트 abc", nullptr}, {}}, nullptr},
    {"CPETW", kUnshifted, {{"EUC-TW", 0x00, 0xFF, "繁體中文文字 abc", nullptr}, {}}, nullptr},
    {"CPXI1", kSingle, {{"ISO-8859-1", 0x00, 0xFF, "Ça déjà vu, señor Müller", nullptr}, {}}, nullptr},
    {"CPXI2", kSingle, {{"ISO-8859-2", 0x00, 0xFF, "Žluťoučký kůň úpěl ďábelské ódy", nullptr}, {}}, nullptr},
    {"CPXI3", kSingle, {{"ISO-8859-3", 0x00, 0xFF, "Ġużeppi ħabib, ĉu ŝi", nullptr}, {}}, nullptr},
    {"CPXI4", kSingle, {{"ISO-8859-4", 0x00, 0xFF, "Ļaudis ķēniņš Ā ū ŗ", nullptr}, {}}, nullptr},
    {"CPXI5", kSingle, {{"ISO-8859-5", 0x00, 0xFF, "Съешь же ещё этих мягких булок", nullptr}, {}}, nullptr},
    {"CPXI7", kSingle, {{"ISO-8859-7", 0x00, 0xFF, "Καλημέρα κόσμε", nullptr}, {}}, nullptr},
    {"CPXI8", kSingle, {{"ISO-8859-8", 0x00, 0xFF, "שלום עולם", nullptr}, {}}, nullptr},
    {"CPXI9", kSingle, {{"ISO-8859-9", 0x00, 0xFF, "Çok güzel İstanbul, ğ ş ı", nullptr}, {}}, nullptr},
    {"CPXI646", kSingle, {{"ANSI_X3.4-1968", 0x00, 0xFF, "Hello, World! 0123 ~{}[]", nullptr}, {}}, nullptr},
    {"CPPAUS", kSingle, {{"ANSI_X3.4-1968", 0x00, 0xFF, "Hello, World! 0123 ~{}[]", nullptr}, {}}, nullptr},
    {"CPPAUK", kSingle, {{"BS_4730", 0x00, 0xFF, "£100 for tea", nullptr}, {}}, nullptr},
    {"CPPADT", kSingle, {{"DIN_66003", 0x00, 0xFF, "Größe Übel äöü ß", nullptr}, {}}, nullptr},
    {"CPPAFR", kSingle, {{"NF_Z_62-010", 0x00, 0xFF, "à ç é è ù £ §", nullptr}, {}}, nullptr},
    {"CPPAIT", kSingle, {{"IT", 0x00, 0xFF, "città perché così è", nullptr}, {}}, nullptr},
    {"CPPASW", kSingle, {{"SEN_850200_B", 0x00, 0xFF, "Åsa är här på ön", nullptr}, {}}, nullptr},
    {"CPPAJP",
     kSingle,
     {{"JIS_C6220-1969-RO", 0x00, 0x7F, "¥100 ‾ ABC", nullptr}, {"IBM932", 0xA1, 0xDF, "ｱｲｳｴｵ ﾞﾟ", nullptr}},
     nullptr},
    {"CPPEUS", kEbcdic, {{"IBM037", 0x00, 0xFF, "Hello, World! ¢¬ é 0123", nullptr}, {}}, nullptr},
    {"CPPEUK", kEbcdic, {{"IBM285", 0x00, 0xFF, "£5 cost", nullptr}, {}}, nullptr},
    {"CPPEDT", kEbcdic, {{"IBM273", 0x00, 0xFF, "Größe äöü ß", nullptr}, {}}, nullptr},
    {"CPPEFR", kEbcdic, {{"IBM297", 0x00, 0xFF, "déjà vu ç", nullptr}, {}}, nullptr},
    {"CPPEIT", kEbcdic, {{"IBM280", 0x00, 0xFF, "città è", nullptr}, {}}, nullptr},
    {"CPPESW", kEbcdic, {{"IBM278", 0x00, 0xFF, "Åsa är här", nullptr}, {}}, nullptr},
    // glibc's IBM290 has full-width katakana; the file holds the half-width
    // forms that IBM930's single bytes give at the same codes.
    {"CPPEJP", kEbcdic, {{"IBM290", 0x00, 0xFF, "アイウエオ「。」 ABC 123", "ｱｲｳｴｵ｢｡｣ ABC 123"}, {}}, "IBM930"},
};
const size_t kShippedFileCount = sizeof kShippedFiles / sizeof kShippedFiles[0];

const char* const kFilesNotShipped[] = {
    "CPIA938", "CPIE882", "CPIE883", "CPIE884", "CPIE886", "CPIE888",
    "FCPVDC",  "FCPVDT",  "FCPVES",  "FCPVFC",  "FCPVFT",  "FCPVHB",  "FCPVIS",   "FCPVIT",   "FCPVJP",
    "FCPVSD",  "FCPVUK",  "FCPVUS",  "FCS932",  "FCSET9",  "FCSF01",  "FCSF02",   "FCSF03",   "FCUSER1",
    "FCUSER2", "FCUSER3", "FCUSER4", "FCUSER5", "FCUSER6", "FCUSER7", "FCUSER8",  "FCUSER9",  "FCUSER10",
    "FCUSER11", "FCUSER12", "FCUSER13", "FCUSER14", "FCUSER15", "FCUSER16",
};
const size_t kFilesNotShippedCount = sizeof kFilesNotShipped / sizeof kFilesNotShipped[0];

bool IsDoubleByte(Layout layout) { return layout == Layout::DoubleByteUnshifted || layout == Layout::DoubleByteShifted; }

bool IsEbcdic(Layout layout) { return layout == Layout::SingleByteEbcdic || layout == Layout::DoubleByteShifted; }

}  // namespace reffiles
