// A program of a project that builds the library from its source tree: with
// ZETReffilesPath unset, the library of the build tree finds the table
// files of the source tree by itself. Reads "Zürich" of EBCDIC-PV-US
// (IBM037, the table file CPPEUS) into UCS-2.
#include <cstdio>

#include "ZETFoundation.h"
#include "ZETV4CSInstance.h"

int main() {
  const unsigned short expected[] = {'Z', 0x00FC, 'r', 'i', 'c', 'h'};
  ZETUnicodeString result;
  const int converted = ZETV4CSInstance::ConvertV4TextToUnicodeText("CPPEUS", "\xE9\xDC\x99\x89\x83\x88", result);
  const unsigned short* units = result.ConvertToUCChar();
  bool same = converted != 0 && units != nullptr && result.GetLengthInChar() == 6;
  for (int i = 0; same && i < 6; ++i) same = units[i] == expected[i];
  if (!same) {
    std::printf("FAILED: ConvertV4TextToUnicodeText gives %d, %d units\n", converted,
                units == nullptr ? -1 : result.GetLengthInChar());
    return 1;
  }
  std::printf("SUBDIRECTORY CONSUMER OK\n");
  return 0;
}
