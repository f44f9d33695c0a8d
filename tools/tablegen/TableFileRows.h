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

// A code that the row's converters refuse but the code page reads (Windows
// code page 932's single bytes that glibc's WINDOWS-31J lacks): it reads as
// its character, and the character is written as it unless a source writes
// the character as a code of its own.
struct AddedCode {
  unsigned char code;
  char16_t character;  // 0 ends a list of added codes
};

enum { kMaxSingleByteSources = 2, kMaxDoubleByteSources = 4, kMaxEncodeOnlySources = 1, kMaxAddedCodes = 8 };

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
  // Single bytes no source has, after the sources' codes.
  AddedCode addedCodes[kMaxAddedCodes] = {};
};

// The catalogue's table files, written into reffiles/NLS/codepage.
extern const TableFileRow kTableFileRows[];
extern const size_t kTableFileRowCount;

// Table files of code pages outside the catalogue, which only v4conv reads
// (reffiles-v4conv/NLS/codepage); their names are none of the catalogue's.
extern const TableFileRow kV4convTableFileRows[];
extern const size_t kV4convTableFileRowCount;

// The row of a base name in either list, or null.
const TableFileRow* FindTableFileRow(const char* file);
bool IsV4convTableFileRow(const TableFileRow* row);

}  // namespace v4tablegen

#endif
