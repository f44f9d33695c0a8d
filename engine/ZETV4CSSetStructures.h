// The double-byte structure of each catalogued set's table file, looked up
// by the file's name once per set and then by the set's number, so that a
// field conversion compares no names. A set's file never changes.
#ifndef ZETV4CSSETSTRUCTURES_H
#define ZETV4CSSETSTRUCTURES_H

#include "catalogue/ZETV4CSDoubleByteStructure.h"

namespace zetv4 {

// As DoubleByteStructureOf(the set's file); null for a set without one, or
// whose table decides its own lead and trail bytes.
const DoubleByteStructure* DoubleByteStructureOfSet(int set);

}  // namespace zetv4

#endif
