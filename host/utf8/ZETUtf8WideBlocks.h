// The UTF-8 codec's wide path: with AVX-512 on x86-64 (ZETUtf8WideBlocks.cpp),
// with NEON on aarch64 (ZETUtf8WideBlocksNeon.cpp: blocks of 16 characters of
// one width), none elsewhere. The AVX-512 form, decoding: well-formed
// characters of one to three bytes decoded 32 character starts at a time
// (byte compares into masks, the values worked out for every position at
// once, the units of the character starts compressed together). Encoding:
// 16 units at a time, each unit's one to three bytes worked out in a lane of
// four and the unused bytes compressed away. Anything else - a four-byte
// character or ill-formed input when decoding, a surrogate unit when
// encoding, the last bytes or units - is left to the portable loop, which
// decides what it is; the wide path only ever takes what converts without
// question, so both modes share it.
#ifndef ZETUTF8WIDEBLOCKS_H
#define ZETUTF8WIDEBLOCKS_H

#include <stddef.h>

namespace zethost {
namespace utf8 {
namespace wide {

// Bytes the wide path reads from where it stands: it decodes only while at
// least this many remain.
constexpr size_t kWindow = 64;

// Whether this processor (and its operating system) runs the wide path;
// asked once per process.
bool Runs();

// Decodes in[i, ...) into units from out[o] (16-bit units), block after
// block, while at least kWindow bytes remain and each block is well-formed
// text of one- to three-byte characters; i and o move past what it decoded
// (nothing when the first block is not such text). It stores whole blocks
// of 32 units: out has room for length units and o <= i.
void DecodeBmpBlocks(const unsigned char* in, size_t length, size_t& i, void* out, size_t& o);

// Units the encoder reads from where it stands: it encodes only while at
// least this many remain.
constexpr size_t kUnitWindow = 32;

// Encodes in[i, count) (16-bit units) into bytes from out[o], 16 units at a
// time, while at least kUnitWindow units remain and a block holds no
// surrogate; i and o move past what it encoded. It stores whole blocks of 64
// bytes: out has room for 3 * count bytes and o <= 3 * i.
void EncodeBmpBlocks(const void* in, size_t count, size_t& i, unsigned char* out, size_t& o);

}  // namespace wide
}  // namespace utf8
}  // namespace zethost

#endif
