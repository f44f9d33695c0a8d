// Lookup of a table file's double-byte structure by its base name.
#include "catalogue/ZETV4CSDoubleByteStructure.h"

#include <cstring>

namespace zetv4 {

const DoubleByteStructure* DoubleByteStructureOf(const char* file) {
  if (file == nullptr) return nullptr;
  for (const DoubleByteStructure& row : kDoubleByteStructures) {
    if (std::strcmp(row.file, file) == 0) return &row;
  }
  return nullptr;
}

}  // namespace zetv4
