// Codecs of the sets and table files that the public conversions convert,
// built per call from a table of the translation-table cache and the
// catalogue's facts. Inline: a codec returned from another unit is copied
// out of memory the callee has just written field by field, which stalls
// the copy's wider loads on every field conversion.
#ifndef ZETV4CSCODECSOFSETS_H
#define ZETV4CSCODECSOFSETS_H

#include "catalogue/ZETV4Codes.h"
#include "engine/ZETV4CSCodec.h"
#include "engine/ZETV4CSPreparedLookups.h"

namespace zetv4 {

// The single-byte code of LOW LINE in sets of a base coding.
inline unsigned char LowLineByteOf(int base) { return base == kEbcdicBase ? kEbcdicLowLineByte : kAsciiLowLineByte; }

// The decode codec of forward table of a set or file of the given type (1 or
// 2) and base coding, with the double-byte structure of its table file from
// the catalogue, or null where the table decides (scratch holds derived
// classes when the memory of derived tables is full).
inline DecodeCodec DecodeCodecWithStructure(const unsigned short* table, int type, int base,
                                            const DoubleByteStructure* structure, Restriction restriction,
                                            ByteClasses& scratch) {
  DecodeCodec codec;
  codec.table = table;
  codec.width = type == kSingleByteType ? 1 : 2;
  codec.ebcdic = base == kEbcdicBase;
  codec.restriction = restriction;
  codec.lowLineByte = LowLineByteOf(base);
  // Tables of the cache never change once published.
  if (codec.width == 1) codec.prepared = PreparedLookupOf(table, restriction);
  if (codec.width == 2 && !codec.ebcdic) {
    if (structure != nullptr) {
      codec.classes = &CataloguedClassesOf(*structure);
      codec.euc = structure->euc;
      codec.structure = structure;
      // Its windows read single-byte values from entries that hold the restriction.
      if (restriction != Restriction::None) codec.prepared = PreparedLookupOf(table, restriction);
    } else {
      codec.classes = &DerivedByteClassesOf(table, scratch);
    }
  }
  return codec;
}

// The same where file names the table file.
inline DecodeCodec DecodeCodecOf(const unsigned short* table, int type, int base, const char* file,
                                 Restriction restriction, ByteClasses& scratch) {
  const bool tableDecided = type != kSingleByteType && base != kEbcdicBase;
  return DecodeCodecWithStructure(table, type, base, tableDecided ? DoubleByteStructureOf(file) : nullptr,
                                  restriction, scratch);
}

// The encode codec of an inverse table of a set of the given type.
inline EncodeCodec EncodeCodecOf(const unsigned char* inverse, int type, bool singleCodesOnly) {
  EncodeCodec codec;
  codec.inverse = inverse;
  codec.width = type == kSingleByteType ? 1 : 2;
  codec.singleCodesOnly = singleCodesOnly;
  return codec;
}

// The same for a table of the translation-table cache, which never changes
// once published: with its first page prepared (made once per table).
inline EncodeCodec EncodeCodecOfCachedTable(const unsigned char* inverse, int type, bool singleCodesOnly) {
  EncodeCodec codec = EncodeCodecOf(inverse, type, singleCodesOnly);
  codec.firstPage = PreparedFirstPageOf(inverse);
  return codec;
}

}  // namespace zetv4

#endif
