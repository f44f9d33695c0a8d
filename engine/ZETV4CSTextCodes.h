// Codes with a fixed meaning in legacy text, session text and the
// translation tables, shared by the engine's conversions.
#ifndef ZETV4CSTEXTCODES_H
#define ZETV4CSTEXTCODES_H

namespace zetv4text {

// Legacy bytes.
constexpr unsigned char kShiftOut = 0x0E;  // EBCDIC: double-byte characters follow
constexpr unsigned char kShiftIn = 0x0F;   // EBCDIC: single-byte characters follow
constexpr char kAsciiBlank = 0x20;         // blank of session text and of non-EBCDIC sets
constexpr char kEbcdicBlank = 0x40;        // blank of EBCDIC sets

// UCS-2 values.
constexpr unsigned short kSpace = 0x0020;
constexpr unsigned short kLowLine = 0x005F;          // what an unmapped code converts to
constexpr unsigned short kFullwidthLowLine = 0xFF3F;
constexpr unsigned short kIso646Last = 0x007E;
constexpr unsigned short kHalfwidthKatakanaFirst = 0xFF61;
constexpr unsigned short kHalfwidthKatakanaLast = 0xFF9F;
constexpr unsigned short kForbiddenCode = 0xFFFE;  // forward entry of a code that fails a conversion

// Inverse table: two bytes per UCS-2 value; (0xFF, 0xFF) is no code.
constexpr unsigned char kNoCodeByte = 0xFF;

// Character-set types and base codings of the catalogue.
constexpr int kSingleByteType = 1;
constexpr int kDoubleByteType = 2;
constexpr int kEbcdicBase = 1;
constexpr int kSingleByteSession = 1;

}  // namespace zetv4text

#endif
