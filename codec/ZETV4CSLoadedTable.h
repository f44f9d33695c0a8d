// A table of a legacy set as conversions use it: its entries and everything
// its codecs need that is derived from them, worked out once when the table
// is made (the single-byte lookups prepared under each restriction, the
// lead and trail bytes of double-byte text without shift bytes, the
// catalogued double-byte structure, the first page of an inverse table).
// Immutable once prepared, so any number of conversions read it at once;
// the translation-table cache makes one for each table file and partner.
#ifndef ZETV4CSLOADEDTABLE_H
#define ZETV4CSLOADEDTABLE_H

#include "catalogue/ZETV4CSDoubleByteStructure.h"
#include "catalogue/ZETV4Codes.h"
#include "codec/ZETV4CSByteClasses.h"
#include "codec/ZETV4CSCodec.h"

namespace zetv4 {

class SingleByteLookup;

// The single-byte code of LOW LINE in sets of a base coding.
inline unsigned char LowLineByteOf(int base) { return base == kEbcdicBase ? kEbcdicLowLineByte : kAsciiLowLineByte; }

constexpr int kRestrictions = 3;  // Restriction::None, Iso646, Iso646KeepKatakana

struct LoadedTable {
  const unsigned short* forward = nullptr;  // a forward table (256 or 65536 entries), or null
  const unsigned char* inverse = nullptr;   // an inverse table (65536 two-byte entries), or null
  int size = 0;                             // entries of the one that is there
  int type = 0;                             // of its file: 1 single-byte, 2 double-byte (zetv4::k...Type)
  int base = 0;                             // of its file: 1 EBCDIC, 2 ASCII, 4 ISO (zetv4::k...Base)

  // Derived by PrepareLoadedTable; each may be missing (no memory), and the
  // kernels then take their plain paths.
  const DoubleByteStructure* structure = nullptr;       // catalogued lead and trail bytes, where the file has them
  ByteClasses classes{};                                // of double-byte text without shift bytes
  const SingleByteLookup* lookups[kRestrictions] = {};  // the first 256 forward entries under each restriction
  const SingleByteLookup* firstPage = nullptr;          // the first 256 inverse entries

  // The codec of a conversion through this forward table.
  DecodeCodec Decoder(Restriction restriction) const {
    DecodeCodec codec;
    codec.table = forward;
    codec.width = type == kSingleByteType ? 1 : 2;
    codec.ebcdic = base == kEbcdicBase;
    codec.restriction = restriction;
    codec.lowLineByte = LowLineByteOf(base);
    const SingleByteLookup* prepared = lookups[static_cast<int>(restriction)];
    if (codec.width == 1) codec.prepared = prepared;
    if (codec.width == 2 && !codec.ebcdic) {
      codec.classes = &classes;
      if (structure != nullptr) {
        codec.euc = structure->euc;
        codec.structure = structure;
        // Its windows read single-byte values from entries that hold the restriction.
        if (restriction != Restriction::None) codec.prepared = prepared;
      }
    }
    return codec;
  }

  // The codec of a conversion through this inverse table.
  EncodeCodec Encoder(bool singleCodesOnly) const {
    EncodeCodec codec;
    codec.inverse = inverse;
    codec.width = type == kSingleByteType ? 1 : 2;
    codec.ebcdic = base == kEbcdicBase;
    codec.singleCodesOnly = singleCodesOnly;
    codec.firstPage = firstPage;
    return codec;
  }
};

// Derives table's parts from its entries, its type and base and its
// structure (given by the caller, from the catalogue). What memory does not
// allow stays missing; nothing is ever half made.
void PrepareLoadedTable(LoadedTable& table, const DoubleByteStructure* structure);
// Frees what PrepareLoadedTable made (not the entries).
void FreePreparedParts(LoadedTable& table);

}  // namespace zetv4

#endif
