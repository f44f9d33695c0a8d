// The UTF-8 decoder's wide path: well-formed characters of one to three
// bytes (the whole BMP but for nothing) decoded 32 character starts at a
// time with AVX-512 (byte compares into masks, the values worked out for
// every position at once, the units of the character starts compressed
// together). Anything else - a four-byte character, ill-formed input, the
// last bytes of the input - is left to the portable loop, which decides what
// it is; the wide path only ever takes what is certainly well-formed, so both
// modes share it.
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

}  // namespace wide
}  // namespace utf8
}  // namespace zethost

#endif
