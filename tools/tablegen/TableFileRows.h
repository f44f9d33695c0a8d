// The code-page table files that v4tablegen writes, and where each one's
// mapping comes from.
#ifndef V4TABLEGEN_TABLEFILEROWS_H
#define V4TABLEGEN_TABLEFILEROWS_H

#include <cstddef>

#include "VendorConverter.h"

namespace v4tablegen {

// How the codes of a set are laid out, which decides the codes to probe.
enum class CodeLayout {
  SingleByte,           // codes 0x00 to 0xFF, each converted on its own
  SingleByteEbcdic,     // the same, less the shift bytes 0x0E and 0x0F
  DoubleByteUnshifted,  // ASCII-based and EUC sets: single bytes plus two-byte codes
  DoubleByteShifted     // EBCDIC sets: single bytes, and two-byte codes between SO and SI
};

// A run of codes taken from one converter: single bytes first to last, or the
// two-byte codes whose lead byte lies between first and last.
struct CodeSource {
  Backend backend;
  const char* converter;  // null ends a list of sources
  unsigned char first;
  unsigned char last;
};

enum { kMaxSingleByteSources = 2, kMaxDoubleByteSources = 4, kMaxEncodeOnlySources = 1 };

struct TableFileRow {
  const char* file;  // base name, written as <file>.codepage
  CodeLayout layout;
  // Single-byte codes, in ascending order of their runs.
  CodeSource singleBytes[kMaxSingleByteSources];
  // Two-byte codes of a double-byte layout. A later source adds only codes
  // that no earlier one has, and writes only characters that no earlier one
  // writes into the file.
  CodeSource doubleBytes[kMaxDoubleByteSources];
  // The other forms of characters of the file that text of another code
  // page holds (FULLWIDTH TILDE for WAVE DASH in Windows' 932): each is
  // written as the code its converter gives it, a two-byte code of the file
  // (lead byte between first and last) that reads as the character's first
  // form, so that such text writes back to the codes it came from. Only the
  // characters listed: a converter's other fallbacks (variant kanji written
  // as their common form) would change the text.
  CodeSource encodeOnly[kMaxEncodeOnlySources] = {};
  const char16_t* otherForms = u"";
};

extern const TableFileRow kTableFileRows[];
extern const size_t kTableFileRowCount;

// The row of a base name, or null.
const TableFileRow* FindTableFileRow(const char* file);

}  // namespace v4tablegen

#endif
