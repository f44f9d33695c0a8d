// The UTF-8 codec's block paths, one per kernel family: AVX-512
// (ZETUtf8WideBlocks.cpp) and AVX2 (ZETUtf8WideBlocksAvx2.cpp) on x86-64,
// NEON on aarch64 (ZETUtf8WideBlocksNeon.cpp); a family not built for this
// processor does not run. Each takes only what converts without question -
// well-formed characters of one to three bytes when decoding, units without
// surrogates when encoding - and leaves anything else (a four-byte
// character, ill-formed input, a surrogate, the last bytes or units) to the
// portable loop, which decides what it is; so both modes share them.
#ifndef ZETUTF8WIDEBLOCKS_H
#define ZETUTF8WIDEBLOCKS_H

#include <stddef.h>

namespace zethost {
namespace utf8 {
namespace wide {

// Decodes in[i, ...) into units from out[o] (16-bit units), block after
// block, while at least `window` bytes remain and each block is well-formed
// text of one- to three-byte characters; i and o move past what it decoded
// (nothing when the first block is not such text). It stores whole blocks:
// out has room for length units and o <= i.
using DecodeBlocks = void (*)(const unsigned char* in, size_t length, size_t& i, void* out, size_t& o);
// Encodes in[i, count) (16-bit units) into bytes from out[o], while at least
// `unitWindow` units remain and a block holds no surrogate; i and o move past
// what it encoded. It stores whole blocks: out has room for 3 * count bytes
// and o <= 3 * i.
using EncodeBlocks = void (*)(const void* in, size_t count, size_t& i, unsigned char* out, size_t& o);

struct BlockPath {
  size_t window;      // bytes the decoder reads from where it stands
  size_t unitWindow;  // units the encoder reads from where it stands
  DecodeBlocks decode;
  EncodeBlocks encode;
};

// The family's blocks, or null when this processor (or ZETV4_ISA) does not
// run them; asked once per process.
const BlockPath* Avx512Blocks();
const BlockPath* Avx2Blocks();
const BlockPath* NeonBlocks();

}  // namespace wide
}  // namespace utf8
}  // namespace zethost

#endif
