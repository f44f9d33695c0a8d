// The aliases of the legacy sets, as data: the names iconv, ICU and the
// vendors give the standard each set's shipped table file comes from
// (reffiles/README.md). The catalogue's own names (IBM-930, EUC-KR, ...) are
// looked up first, so none is repeated here. Where two sets share a file,
// the alias names the set that carries the file's single bytes as its
// partner, as field conversions of the library use it (IBM930 is set 47,
// EBCDIC-KJI; the catalogue's IBM-930 is set 34, which converts the same).
#include "SetNames.h"
#include "catalogue/ZETV4Codes.h"

namespace v4conv {

namespace {

using zetv4::kAsciiBase;
using zetv4::kDoubleByteType;
using zetv4::kEbcdicBase;
using zetv4::kIsoBase;
using zetv4::kSingleByteType;

constexpr SetAliasRow kSetAliases[] = {
    // IBM's EBCDIC national sets (ICU ibm-N_P100-1995).
    {20, kSingleByteType, kEbcdicBase, {"IBM037", "IBM-037", "IBM37", "IBM-37", "cp037", "cp37"}},
    {21, kSingleByteType, kEbcdicBase, {"IBM285", "IBM-285", "cp285"}},
    {22, kSingleByteType, kEbcdicBase, {"IBM278", "IBM-278", "cp278"}},
    {23, kSingleByteType, kEbcdicBase, {"IBM273", "IBM-273", "cp273"}},
    {24, kSingleByteType, kEbcdicBase, {"IBM280", "IBM-280", "cp280"}},
    {25, kSingleByteType, kEbcdicBase, {"IBM290", "IBM-290", "cp290"}},
    {26, kSingleByteType, kEbcdicBase, {"IBM297", "IBM-297", "cp297"}},
    // IBM's EBCDIC double-byte sets, with their single-byte codes.
    {47, kDoubleByteType, kEbcdicBase, {"IBM930", "cp930"}},
    {48, kDoubleByteType, kEbcdicBase, {"IBM933", "cp933"}},
    // PC code pages. CPIA932 is IBM-943, with IBM's rotation of 0x1A, 0x1C and
    // 0x7F; Windows' own names (cp932, windows-31j) are v4conv's Windows-31J
    // table (AddedSetRows.cpp).
    {30, kSingleByteType, kAsciiBase, {"IBM850", "cp850", "850"}},
    {33, kDoubleByteType, kAsciiBase, {"IBM932", "IBM943", "IBM-943", "cp943", "Shift_JIS", "SJIS"}},
    // EUC, beside the catalogue's EUC-KR, EUC-TW, EUC-CN, EUC-JP.
    {80, kDoubleByteType, kAsciiBase, {"EUCKR"}},
    {81, kDoubleByteType, kAsciiBase, {"EUCTW"}},
    {82, kDoubleByteType, kAsciiBase, {"GB2312", "EUCCN"}},
    {83, kDoubleByteType, kAsciiBase, {"EUCJP"}},
    // ISO 8859 and ISO 646.
    {59, kSingleByteType, kIsoBase, {"US-ASCII", "ASCII", "ANSI_X3.4-1968", "ISO646-US"}},
    {60, kSingleByteType, kIsoBase, {"ISO-8859-1", "ISO_8859-1", "latin1", "l1", "IBM819", "cp819"}},
    {61, kSingleByteType, kIsoBase, {"ISO-8859-2", "ISO_8859-2", "latin2", "l2"}},
    {65, kSingleByteType, kIsoBase, {"ISO-8859-5", "ISO_8859-5", "cyrillic"}},
};

}  // namespace

const SetAliasRow* SetAliasRows(size_t& count) {
  count = sizeof kSetAliases / sizeof kSetAliases[0];
  return kSetAliases;
}

}  // namespace v4conv
