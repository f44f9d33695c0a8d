// The added sets, as data: each table file v4conv ships beyond the
// catalogue, and the names iconv, ICU and the vendors give it. None of these
// names is a catalogue name or a catalogued set's alias (the tests check).
#include "AddedSets.h"
#include "catalogue/ZETV4Codes.h"

namespace v4conv {

namespace {

using zetv4::kAsciiBase;
using zetv4::kDoubleByteType;
using zetv4::kEbcdicBase;
using zetv4::kSingleByteType;

constexpr AddedSet kAddedSets[] = {
    // Microsoft's Shift-JIS: no control rotation, and 0x80, 0xA0, 0xFD-0xFF
    // read as Windows reads them. IBM932, IBM943, Shift_JIS stay IBM-943.
    {"CPMS932", kDoubleByteType, kAsciiBase, "Windows-31J (Windows code page 932)", "CPIA932",
     {"windows-31j", "cp932", "MS_Kanji", "csWindows31J"}},
    // IBM's EBCDIC Latin-1 pages (ICU ibm-N).
    {"CPIE1047", kSingleByteType, kEbcdicBase, "IBM-1047 (EBCDIC Latin-1, z/OS UNIX)", nullptr,
     {"IBM-1047", "IBM1047", "cp1047"}},
    {"CPIE500", kSingleByteType, kEbcdicBase, "IBM-500 (EBCDIC International)", nullptr,
     {"IBM-500", "IBM500", "cp500"}},
    {"CPIE1140", kSingleByteType, kEbcdicBase, "IBM-1140 (EBCDIC US with euro)", nullptr,
     {"IBM-1140", "IBM1140", "IBM01140", "cp1140"}},
    {"CPIE1141", kSingleByteType, kEbcdicBase, "IBM-1141 (EBCDIC Germany with euro)", nullptr,
     {"IBM-1141", "IBM1141", "IBM01141", "cp1141"}},
    {"CPIE1142", kSingleByteType, kEbcdicBase, "IBM-1142 (EBCDIC Denmark, Norway with euro)", nullptr,
     {"IBM-1142", "IBM1142", "IBM01142", "cp1142"}},
    {"CPIE1143", kSingleByteType, kEbcdicBase, "IBM-1143 (EBCDIC Finland, Sweden with euro)", nullptr,
     {"IBM-1143", "IBM1143", "IBM01143", "cp1143"}},
    {"CPIE1144", kSingleByteType, kEbcdicBase, "IBM-1144 (EBCDIC Italy with euro)", nullptr,
     {"IBM-1144", "IBM1144", "IBM01144", "cp1144"}},
    {"CPIE1145", kSingleByteType, kEbcdicBase, "IBM-1145 (EBCDIC Spain with euro)", nullptr,
     {"IBM-1145", "IBM1145", "IBM01145", "cp1145"}},
    {"CPIE1146", kSingleByteType, kEbcdicBase, "IBM-1146 (EBCDIC UK with euro)", nullptr,
     {"IBM-1146", "IBM1146", "IBM01146", "cp1146"}},
    {"CPIE1147", kSingleByteType, kEbcdicBase, "IBM-1147 (EBCDIC France with euro)", nullptr,
     {"IBM-1147", "IBM1147", "IBM01147", "cp1147"}},
    {"CPIE1148", kSingleByteType, kEbcdicBase, "IBM-1148 (EBCDIC International with euro)", nullptr,
     {"IBM-1148", "IBM1148", "IBM01148", "cp1148"}},
    {"CPIE1149", kSingleByteType, kEbcdicBase, "IBM-1149 (EBCDIC Iceland with euro)", nullptr,
     {"IBM-1149", "IBM1149", "IBM01149", "cp1149"}},
};

}  // namespace

const AddedSet* AddedSets(size_t& count) {
  count = sizeof kAddedSets / sizeof kAddedSets[0];
  return kAddedSets;
}

}  // namespace v4conv
