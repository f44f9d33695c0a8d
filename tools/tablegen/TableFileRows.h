// The code-page table files that v4tablegen writes, and where each one's
// mapping comes from.
#ifndef V4TABLEGEN_TABLEFILEROWS_H
#define V4TABLEGEN_TABLEFILEROWS_H

#include <cstddef>

namespace v4tablegen {

// How the codes of a set are laid out, which decides the codes to probe.
enum class CodeLayout {
  SingleByte,           // codes 0x00 to 0xFF, each converted on its own
  SingleByteEbcdic,     // the same, less the shift bytes 0x0E and 0x0F
  DoubleByteUnshifted,  // ASCII-based and EUC sets: single bytes plus two-byte codes
  DoubleByteShifted     // EBCDIC sets: single bytes, and two-byte codes between SO and SI
};

// A run of single-byte codes taken from one converter.
struct SingleByteSource {
  const char* converter;  // glibc iconv name; null ends the list of sources
  unsigned char first;
  unsigned char last;
};

enum { kMaxSources = 2 };

// A change to what the converter gives, made for the library's sake.
enum class CodeAdjustment {
  None,
  // Katakana and Japanese punctuation that the converter gives in full width
  // become their half-width forms U+FF61..U+FF9F: the forms that single-byte
  // Japanese text carries, and that the keep-katakana rule lets pass.
  HalfWidthKatakana
};

struct TableFileRow {
  const char* file;  // base name, written as <file>.codepage
  CodeLayout layout;
  // Single-byte codes, in ascending order of their runs. A double-byte layout
  // takes its two-byte codes from the first source's converter.
  SingleByteSource sources[kMaxSources];
  CodeAdjustment adjustment;
};

extern const TableFileRow kTableFileRows[];
extern const size_t kTableFileRowCount;

// The row of a base name, or null.
const TableFileRow* FindTableFileRow(const char* file);

}  // namespace v4tablegen

#endif
