// The table files the project ships, as the tests expect them: where each
// one's codes come from and a sample of real text in the set.
#ifndef REFFILES_SHIPPEDTABLEFILES_H
#define REFFILES_SHIPPEDTABLEFILES_H

#include <ostream>

namespace reffiles {

enum class Layout {
  SingleByte,
  SingleByteEbcdic,     // without lines for the shift bytes 0x0E and 0x0F
  DoubleByteUnshifted,  // single bytes and two-byte codes (ASCII-based, EUC)
  DoubleByteShifted     // single bytes and double-byte codes between SO and SI
};

struct CodeSource {
  const char* converter;  // null: no further source
  unsigned int first;     // single-byte codes taken from this converter
  unsigned int last;
  const char* sample;     // UTF-8 text, encoded with the converter
  const char* decoded;    // what the sample's bytes decode to; null: the sample
};

struct ShippedFile {
  const char* name;
  Layout layout;
  CodeSource sources[2];  // a double-byte layout's codes come from the first
  // Codes whose value in this converter is a half-width katakana take that
  // value instead of the first source's full-width one; null for none.
  const char* halfWidthKatakanaFrom;
};

extern const ShippedFile kShippedFiles[];
extern const size_t kShippedFileCount;

// Files of the catalogue that have no public definition and are not shipped.
extern const char* const kFilesNotShipped[];
extern const size_t kFilesNotShippedCount;

bool IsDoubleByte(Layout layout);
bool IsEbcdic(Layout layout);

inline std::ostream& operator<<(std::ostream& out, const ShippedFile& file) { return out << file.name; }

}  // namespace reffiles

#endif
