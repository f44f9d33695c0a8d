// The reference of the real-array tests: one value at a time through trans4
// and trans8, the word reversal, and 1.0 in either source format.
#ifndef TESTS_SUPPORT_REALREFERENCE_H
#define TESTS_SUPPORT_REALREFERENCE_H

#include <stdint.h>

#include "ZETV4DataAdminEntries.h"

namespace real_reference {

inline uint32_t Reverse(uint32_t word) { return __builtin_bswap32(word); }
inline uint64_t Reverse(uint64_t word) { return __builtin_bswap64(word); }

// direction as trans4 and trans8 take it: 0 IBM to IEEE, 1 IEEE to IBM.
inline uint32_t ConvertOne(uint32_t word, int direction, int& status) {
  trans4(&word, &direction, &status);
  return word;
}
inline uint64_t ConvertOne(uint64_t word, int direction, int& status) {
  trans8(&word, &direction, &status);  // its two host-order words are the host's 64-bit word
  return word;
}

// 1.0 in the format direction converts from, in host order: a value every
// path converts by its common case.
template <typename Word>
Word OneInSourceFormat(int direction) {
  const bool single = sizeof(Word) == 4;
  const Word ibmOne = static_cast<Word>(single ? 0x41100000u : 0x4110000000000000u);
  const Word ieeeOne = static_cast<Word>(single ? 0x3F800000u : 0x3FF0000000000000u);
  return direction == 0 ? ibmOne : ieeeOne;
}

}  // namespace real_reference

#endif
