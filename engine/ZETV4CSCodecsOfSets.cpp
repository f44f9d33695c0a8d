// Codecs from the catalogue's facts of a set or file.
#include "engine/ZETV4CSCodecsOfSets.h"

#include "catalogue/ZETV4Codes.h"
#include "engine/ZETV4CSPreparedLookups.h"

namespace zetv4 {

unsigned char LowLineByteOf(int base) { return base == kEbcdicBase ? kEbcdicLowLineByte : kAsciiLowLineByte; }

DecodeCodec DecodeCodecOf(const unsigned short* table, int type, int base, const char* file,
                          Restriction restriction, ByteClasses& scratch) {
  DecodeCodec codec;
  codec.table = table;
  codec.width = type == kSingleByteType ? 1 : 2;
  codec.ebcdic = base == kEbcdicBase;
  codec.restriction = restriction;
  codec.lowLineByte = LowLineByteOf(base);
  // Tables of the cache never change once published.
  if (codec.width == 1) codec.prepared = PreparedLookupOf(table, restriction);
  if (codec.width == 2 && !codec.ebcdic) {
    const DoubleByteStructure* structure = DoubleByteStructureOf(file);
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

}  // namespace zetv4
