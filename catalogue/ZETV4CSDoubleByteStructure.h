// How the bytes of a double-byte table file without shift bytes form
// characters: which bytes lead a double-byte code, which bytes trail one, and
// the single shifts of the EUC families. A pair of a lead and a trail byte is
// one character even when the table has no value for it, so a code missing
// from the table costs one substitute and the text after it stays intact.
// A table-decided file that is not listed here takes its lead and trail bytes
// from its own table: those that head and trail some double-byte code of it.
#ifndef ZETV4CSDOUBLEBYTESTRUCTURE_H
#define ZETV4CSDOUBLEBYTESTRUCTURE_H

namespace zetv4 {

struct ByteRange {
  unsigned char first;
  unsigned char last;  // an unused range has last < first
};

constexpr ByteRange kNoBytes{0xFF, 0x00};

// The single shifts of an EUC file (SS2 0x8E and SS3 0x8F), as each family
// has them; the table format holds two-byte codes only. A byte that is no
// shift of its family is a byte like any other: what the table gives it, or
// one substitute, and the byte after it is read anew.
enum class EucKind : unsigned char {
  None,       // no EUC file
  Plain,      // EUC-KR, EUC-CN: no single shifts
  Japanese,   // EUC-JP: SS2 and a code byte are a two-byte code of the table (half-width katakana, and
              // the few symbols after them that later EUC-JP tables have); SS3 and two code bytes are
              // one character the table cannot hold (JIS X 0212)
  Taiwanese,  // EUC-TW: SS2, a plane byte and two code bytes; plane 1 reads as its two-byte code; no SS3
};

// Bytes of an EUC code set 1 code, and of the codes that follow SS3.
constexpr ByteRange kEucCodeBytes{0xA1, 0xFE};
// EUC-JP: the byte after SS2 that makes a JIS X 0201 katakana.
constexpr ByteRange kEucJpKatakanaBytes{0xA1, 0xDF};
// EUC-TW: the plane byte after SS2 (CNS 11643 planes 1 to 16); plane 1 is the table's own.
constexpr ByteRange kEucTwPlaneBytes{0xA1, 0xB0};
constexpr unsigned char kEucTwPlane1 = 0xA1;

struct DoubleByteStructure {
  const char* file;  // base name of the table file, as in the file catalogue
  ByteRange lead[2];
  ByteRange trail[2];
  EucKind euc;
};

inline constexpr DoubleByteStructure kDoubleByteStructures[] = {
    {"CPIA932", {{0x81, 0x9F}, {0xE0, 0xFC}}, {{0x40, 0x7E}, {0x80, 0xFC}}, EucKind::None},  // Shift-JIS
    {"CPEJP", {kEucCodeBytes, kNoBytes}, {kEucCodeBytes, kNoBytes}, EucKind::Japanese},
    {"CPEKR", {kEucCodeBytes, kNoBytes}, {kEucCodeBytes, kNoBytes}, EucKind::Plain},
    {"CPECN", {kEucCodeBytes, kNoBytes}, {kEucCodeBytes, kNoBytes}, EucKind::Plain},
    {"CPETW", {kEucCodeBytes, kNoBytes}, {kEucCodeBytes, kNoBytes}, EucKind::Taiwanese},
};

constexpr bool InRange(ByteRange range, unsigned byte) { return byte >= range.first && byte <= range.last; }

// The row of a table file, or null when its own table decides.
const DoubleByteStructure* DoubleByteStructureOf(const char* file);

}  // namespace zetv4

#endif
