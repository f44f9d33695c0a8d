// Where a chunk of a long legacy text may be cut so that converting the two
// parts one after the other gives what converting them as one text would.
// The conversion itself says where a text fails and in which shift state it
// ends; this only picks the cut, from byte values alone where it can.
#ifndef V4CONV_LEGACYTEXT_H
#define V4CONV_LEGACYTEXT_H

#include <cstddef>

#include "LegacySet.h"

namespace v4conv {

// A cut point in bytes[0, size), with the set's forward table loaded;
// startsShiftedOut tells whether the text begins in double-byte state. The
// cut is at least 1 byte when size is at least 2.
size_t FindChunkCut(const LegacySet& set, const unsigned char* bytes, size_t size, bool startsShiftedOut);

}  // namespace v4conv

#endif
