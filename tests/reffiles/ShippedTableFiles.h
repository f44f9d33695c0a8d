// The table files the project ships, as the tests expect them: the vendor
// converters each one's codes come from and a sample of real text in the set.
// The catalogue's files are in reffiles/, those of the code pages only v4conv
// reads in reffiles-v4conv/.
#ifndef REFFILES_SHIPPEDTABLEFILES_H
#define REFFILES_SHIPPEDTABLEFILES_H

#include <cstddef>
#include <ostream>

#include "VendorConverters.h"

namespace reffiles {

enum class Layout {
  SingleByte,
  SingleByteEbcdic,     // without lines for the shift bytes 0x0E and 0x0F
  DoubleByteUnshifted,  // single bytes and two-byte codes (ASCII-based, EUC)
  DoubleByteShifted     // single bytes and double-byte codes between SO and SI
};

// Single-byte codes first to last, or the two-byte codes whose lead byte lies
// between first and last, from one converter.
struct CodeSource {
  Backend backend;
  const char* converter;  // null: no further source
  unsigned int first;
  unsigned int last;
};

// A single byte that the converters refuse but the code page reads, as the
// character given, which writes as it.
struct AddedCode {
  unsigned int code;
  unsigned int character;  // 0 ends a list
};

struct ShippedFile {
  const char* name;
  Layout layout;
  CodeSource singleBytes[2];
  // A later source adds only the codes that no earlier one has.
  CodeSource doubleBytes[4];
  const char* sample;  // UTF-8 text that the set holds
  // Characters another code page holds in another form, and the converter
  // that writes them into the file's codes of their first form.
  CodeSource otherFormsFrom = {};
  const char16_t* otherForms = u"";
  AddedCode addedCodes[8] = {};
};

extern const ShippedFile kShippedFiles[];
extern const size_t kShippedFileCount;
// The files of reffiles-v4conv/.
extern const ShippedFile kV4convFiles[];
extern const size_t kV4convFileCount;
// A file of either list by name, or null.
const ShippedFile* FindShippedFile(const char* name);
bool IsV4convFile(const ShippedFile& file);

// Files of the catalogue that have no public definition and are not shipped.
extern const char* const kFilesNotShipped[];
extern const size_t kFilesNotShippedCount;

bool IsDoubleByte(Layout layout);
bool IsEbcdic(Layout layout);

inline std::ostream& operator<<(std::ostream& out, const ShippedFile& file) { return out << file.name; }

}  // namespace reffiles

#endif
