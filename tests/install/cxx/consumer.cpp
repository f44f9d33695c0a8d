// A C++ program built against an installed prefix with find_package: reads a
// field of EBCDIC-PV-US (IBM037) text as session text and writes it back,
// through the table files installed with the library. Run it under
// LANG=en_US.UTF-8, whose session text is Windows-1252.
#include <cstdio>
#include <cstring>

#include "ZETV4CSInstance.h"
#include "ZETV4DataAdminVersion.h"

int main() {
  constexpr int kFieldBytes = 8;
  // "Zürich" and two blanks, in IBM037 and in Windows-1252.
  const char legacy[] = "\xE9\xDC\x99\x89\x83\x88\x40\x40";
  const char session[] = "Z\xFCrich  ";
  // Both conversions fill the field and the byte after it.
  char readBuffer[kFieldBytes + 1];
  char writtenBuffer[kFieldBytes + 1];
  char* read = readBuffer;
  char* written = writtenBuffer;

  int failures = 0;
  if (ZETV4CSInstance::ConvertV4TextToV5Text(20, legacy, kFieldBytes, read, kFieldBytes) != 1 ||
      std::memcmp(read, session, kFieldBytes) != 0) {
    std::printf("FAILED: ConvertV4TextToV5Text gives '%.8s'\n", read);
    ++failures;
  }
  if (ZETV4CSInstance::ConvertV5TextToV4Text(20, session, kFieldBytes, written, kFieldBytes) != 1 ||
      std::memcmp(written, legacy, kFieldBytes) != 0) {
    std::printf("FAILED: ConvertV5TextToV4Text does not give the IBM037 field back\n");
    ++failures;
  }
  if (failures != 0) return 1;
  std::printf("C++ CONSUMER OK (ZETV4DataAdmin %s)\n", ZETV4DATAADMIN_VERSION);
  return 0;
}
