// What a shipped file must hold by its vendors' converters: every code of its
// sources with what the vendor reads it as, and every character with the code
// the vendor writes it as. Worked out from the converters alone.
#ifndef REFFILES_VENDORTABLE_H
#define REFFILES_VENDORTABLE_H

#include <string>
#include <vector>

#include "ShippedTableFiles.h"

namespace reffiles {

const unsigned int kNone = 0xFFFFFFFF;

// How the vendor writes a character, as far as a table file is concerned.
enum class Written {
  NotAtAll,
  AsItsCode,             // a code that reads back as the character
  AsDoubleByteFallback,  // a double-byte code that reads as another character
  AsSingleByteFallback,  // a single byte that reads as another character
  AsLongerCode           // a code of more than two bytes, or a shift byte
};

struct VendorTable {
  std::vector<unsigned int> decode = std::vector<unsigned int>(65536, kNone);  // by code
  std::vector<unsigned int> encode = std::vector<unsigned int>(65536, kNone);  // by character: the code
  std::vector<Written> written = std::vector<Written>(65536, Written::NotAtAll);
};

// False with *missing naming the converter when one is missing.
bool BuildVendorTable(const ShippedFile& file, VendorTable* table, std::string* missing);

// What the vendor reads as one character that a table file can hold: one BMP
// character other than a surrogate, U+FFFD and U+FFFE (the fail mark).
bool IsTableValue(const std::vector<unsigned int>& characters);

}  // namespace reffiles

#endif
