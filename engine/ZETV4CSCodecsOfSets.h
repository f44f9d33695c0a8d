// Codecs of the sets and table files that the public conversions convert,
// built per call from a table of the translation-table cache and the
// catalogue's facts.
#ifndef ZETV4CSCODECSOFSETS_H
#define ZETV4CSCODECSOFSETS_H

#include "engine/ZETV4CSCodec.h"

namespace zetv4 {

// The single-byte code of LOW LINE in sets of a base coding.
unsigned char LowLineByteOf(int base);

// The decode codec of forward table of a set or file of the given type (1 or
// 2) and base coding; file names the table file, whose double-byte structure
// the catalogue gives or the table decides (scratch holds derived classes
// when the memory of derived tables is full).
DecodeCodec DecodeCodecOf(const unsigned short* table, int type, int base, const char* file,
                          Restriction restriction, ByteClasses& scratch);

// The encode codec of an inverse table of a set of the given type.
EncodeCodec EncodeCodecOf(const unsigned char* inverse, int type, bool singleCodesOnly);
// The same for a table of the translation-table cache, which never changes
// once published: with its first page prepared (made once per table).
EncodeCodec EncodeCodecOfCachedTable(const unsigned char* inverse, int type, bool singleCodesOnly);

}  // namespace zetv4

#endif
