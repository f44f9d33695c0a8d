// A legacy character set as v4conv uses it: chosen by number or by table file,
// with its tables loaded through the library's cache and its codecs built
// from them.
#ifndef V4CONV_LEGACYSET_H
#define V4CONV_LEGACYSET_H

#include <string>

#include "AddedSets.h"
#include "CommandLine.h"
#include "codec/ZETV4CSCodec.h"

namespace v4conv {

struct LegacySet {
  int number = 0;        // the set asked for (0 when chosen by file)
  int resolved = 0;      // after the national code page replaced a generic set
  std::string file;      // its table file (empty when the set has none)
  const AddedSet* added = nullptr;  // one of v4conv's own sets (number 0), or null
  int type = 0;          // 1 single-byte, 2 double-byte
  int base = 0;          // 1 EBCDIC, 2 ASCII, 4 ISO
  const unsigned short* forward = nullptr;
  const unsigned char* inverse = nullptr;
  const zetv4::LoadedTable* forwardTable = nullptr;  // once loaded
  const zetv4::LoadedTable* inverseTable = nullptr;
  zetv4::DecodeCodec decoder;  // with the forward table loaded
  zetv4::EncodeCodec encoder;  // with the inverse table loaded

  bool IsShifted() const { return type == 2 && base == 1; }
  // With the inverse table loaded: whether the set has a code for unit, and
  // whether that code is a double-byte code.
  bool Holds(char16_t unit) const { return inverse[2u * unit] != 0xFF || inverse[2u * unit + 1] != 0xFF; }
  bool IsDoubleWidth(char16_t unit) const { return inverse[2u * unit] != 0; }
  unsigned char Blank() const { return base == 1 ? 0x40 : 0x20; }
  // A catalogued set, chosen by number or name: what the library's own
  // conversions by set number take.
  bool IsCatalogued() const { return number != 0; }
  std::string Describe() const;
};

// From --set N|NAME or --file NAME; false with error when the choice is not a
// catalogued or added set or a catalogued file. A set without a table file is
// chosen and fails to load.
bool ChooseLegacySet(const ParsedOptions& options, LegacySet& set, std::string& error);
// Loads the forward (decode) or inverse (encode) table and builds its codec;
// error names the table files tried and where, and why one was refused.
bool LoadForward(LegacySet& set, std::string& error);
bool LoadInverse(LegacySet& set, std::string& error);

}  // namespace v4conv

#endif
