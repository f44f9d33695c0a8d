// The byte structure of legacy text, as the conversion engine reads it: where
// a chunk of a long text may be cut without splitting a character or a shift
// state, and where the first byte that does not convert lies.
#ifndef V4CONV_LEGACYTEXT_H
#define V4CONV_LEGACYTEXT_H

#include <cstddef>

#include "LegacySet.h"

namespace v4conv {

struct ChunkCut {
  size_t length;        // bytes of the chunk to convert now
  bool endsShiftedOut;  // the cut lies between double-byte characters
};

// A cut point in bytes[0, size) at which conversion can stop and resume;
// startsShiftedOut tells whether the text begins in double-byte state.
// The cut is at least 1 byte when size is at least 2.
ChunkCut FindChunkCut(const LegacySet& set, const unsigned char* bytes, size_t size, bool startsShiftedOut);

// Offset of the first byte that makes the conversion of bytes[0, size) fail,
// or size when none can be named. 0 bytes separate sub-strings, each starting
// in single-byte state; startsShiftedOut puts the first one in double-byte
// state (a chunk cut inside double-byte text).
size_t FirstUnconvertibleByte(const LegacySet& set, const unsigned char* bytes, size_t size, bool startsShiftedOut);

}  // namespace v4conv

#endif
