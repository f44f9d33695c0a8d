// Asking glibc's iconv what each code of a legacy set converts to.
#ifndef V4TABLEGEN_ICONVCODEMAPPING_H
#define V4TABLEGEN_ICONVCODEMAPPING_H

#include <iconv.h>

#include <cstddef>
#include <string>
#include <vector>

#include "TableFileRows.h"

namespace v4tablegen {

struct CodeMapping {
  unsigned int code;    // a single byte, or lead * 256 + trail
  unsigned short ucs2;  // its one UCS-2 unit
};

// One converter from a legacy set to UTF-32BE. Every conversion starts from
// the converter's initial state, so stateful EBCDIC sets start single-byte.
class IconvDecoder {
 public:
  explicit IconvDecoder(const char* converter);
  ~IconvDecoder();
  IconvDecoder(const IconvDecoder&) = delete;
  IconvDecoder& operator=(const IconvDecoder&) = delete;

  bool IsOpen() const;
  // True when bytes convert completely to exactly one character that a table
  // file can hold, stored in *unit.
  bool DecodeToOneUnit(const unsigned char* bytes, size_t length, unsigned short* unit);
  // True when bytes convert completely to at least one character.
  bool DecodesToCharacters(const unsigned char* bytes, size_t length);

 private:
  // Number of characters the bytes convert to, or -1 when they do not convert
  // completely (invalid or cut-off input).
  int Decode(const unsigned char* bytes, size_t length, unsigned int* firstCharacter);
  iconv_t handle_;
};

// BadRow: a row without a source, or whose sources do not keep the codes ascending.
enum class CollectResult { Collected, MissingConverter, BadRow };

// Every mapped code of the row in ascending code order. On MissingConverter,
// *missingConverter names the converter that iconv does not have.
CollectResult CollectCodeMappings(const TableFileRow& row, std::vector<CodeMapping>* mappings,
                                  std::string* missingConverter);

}  // namespace v4tablegen

#endif
