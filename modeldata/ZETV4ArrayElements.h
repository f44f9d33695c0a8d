// The elements of a numeric array, possibly unaligned, read and written
// through memcpy, and reversed as whole words (a 64-bit element's reversal is
// the reversal of its 8 bytes). Always inlined, so that they compile into
// the vector paths of their callers too.
#ifndef ZETV4ARRAYELEMENTS_H
#define ZETV4ARRAYELEMENTS_H

#include <stdint.h>
#include <string.h>

namespace zetv4real {

template <typename Word>
__attribute__((always_inline)) inline Word LoadElement(const unsigned char* at) {
  Word word;
  memcpy(&word, at, sizeof word);
  return word;
}
template <typename Word>
__attribute__((always_inline)) inline void StoreElement(unsigned char* at, Word word) {
  memcpy(at, &word, sizeof word);
}
__attribute__((always_inline)) inline uint16_t Reversed(uint16_t word) { return __builtin_bswap16(word); }
__attribute__((always_inline)) inline uint32_t Reversed(uint32_t word) { return __builtin_bswap32(word); }
__attribute__((always_inline)) inline uint64_t Reversed(uint64_t word) { return __builtin_bswap64(word); }

}  // namespace zetv4real

#endif
