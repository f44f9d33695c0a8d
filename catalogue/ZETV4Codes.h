// The small vocabulary every layer shares: legacy bytes with a fixed
// meaning, the UCS-2 values that stand in for what cannot be converted, and
// the catalogue's set types and base codings. Written once, here, at the
// bottom of the layers; every other file includes it instead of restating a
// value.
#ifndef ZETV4CODES_H
#define ZETV4CODES_H

namespace zetv4 {

// Legacy bytes.
constexpr unsigned char kShiftOut = 0x0E;  // EBCDIC: double-byte characters follow
constexpr unsigned char kShiftIn = 0x0F;   // EBCDIC: single-byte characters follow
constexpr unsigned char kEucSingleShift2 = 0x8E;  // EUC: a code of code set 2 follows (EUC-JP kana, EUC-TW planes)
constexpr unsigned char kEucSingleShift3 = 0x8F;  // EUC: a code of code set 3 follows (EUC-JP JIS X 0212)
constexpr char kAsciiBlank = 0x20;         // blank of session text and of every non-EBCDIC set
constexpr char kEbcdicBlank = 0x40;        // blank of EBCDIC sets
constexpr unsigned char kAsciiLowLineByte = 0x5F;   // LOW LINE in ISO 646 and every set built on it
constexpr unsigned char kEbcdicLowLineByte = 0x6D;  // LOW LINE in every EBCDIC code page

// UCS-2 values.
constexpr unsigned short kSpace = 0x0020;
constexpr unsigned short kLowLine = 0x005F;          // what an unmapped code converts to
constexpr unsigned short kFullwidthLowLine = 0xFF3F;  // the double-byte stand-in
constexpr unsigned short kIso646Last = 0x007E;        // last character the ISO 646 restriction lets pass
constexpr unsigned short kHalfwidthKatakanaFirst = 0xFF61;
constexpr unsigned short kHalfwidthKatakanaLast = 0xFF9F;
constexpr unsigned short kForbiddenCode = 0xFFFE;  // forward-table entry of a code that fails a conversion

// Inverse tables: two bytes per UCS-2 value; (0xFF, 0xFF) is no code.
constexpr unsigned char kNoCodeByte = 0xFF;

// Character-set types of the catalogue (0: no such set).
constexpr int kSingleByteType = 1;
constexpr int kDoubleByteType = 2;
constexpr int kUcs2Type = 8;

// Base codings of the catalogue (0: no such set).
constexpr int kEbcdicBase = 1;
constexpr int kAsciiBase = 2;
constexpr int kIsoBase = 4;

// Session types: a session's text is single- or double-byte.
constexpr int kSingleByteSession = 1;
constexpr int kDoubleByteSession = 2;

// The set number that stands for current-generation (session) text.
constexpr int kUcs2Set = 120;

// Table files the file catalogue names (rows 1..74).
constexpr int kCataloguedTableFiles = 74;

}  // namespace zetv4

#endif
