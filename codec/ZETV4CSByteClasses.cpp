// Lead and trail bytes derived from a double-byte table.
#include "codec/ZETV4CSByteClasses.h"

#include <cstring>

#include "catalogue/ZETV4Codes.h"

namespace zetv4 {

void DeriveByteClasses(const unsigned short* table, ByteClasses& scratch) {
  std::memset(scratch.of, 0, sizeof scratch.of);
  for (unsigned lead = 1; lead < 256; ++lead) {
    const unsigned short* row = table + (lead << 8);
    for (unsigned trail = 0; trail < 256; ++trail) {
      if (row[trail] == kLowLine) continue;
      scratch.of[lead] |= kLeadByte;
      scratch.of[trail] |= kTrailByte;
    }
  }
}

}  // namespace zetv4
