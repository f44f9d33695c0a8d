/* A C program built against an installed prefix through pkg-config: reads a
   field of EBCDIC-PV-US (IBM037) text as session text and writes it back,
   through the table files installed with the library. Run it under
   LANG=en_US.UTF-8, whose session text is Windows-1252. */
#include <stdio.h>
#include <string.h>

#include "ZETV4DataAdminEntries.h"
#include "ZETV4DataAdminVersion.h"

#define FIELD_BYTES 8

int main(void) {
  /* "Zürich" and two blanks, in IBM037 and in Windows-1252. */
  static const char legacy[FIELD_BYTES + 1] = "\xE9\xDC\x99\x89\x83\x88\x40\x40";
  static const char session[FIELD_BYTES + 1] = "Z\xFCrich  ";
  const int legacySet = 20;
  const int sessionSet = ZETV4_SESSION_TEXT_SET;
  const int length = FIELD_BYTES;
  const int capacity = FIELD_BYTES;
  char read[FIELD_BYTES];
  char written[FIELD_BYTES];
  int status = -1;
  int failures = 0;

  if (trcodew(&legacySet, &sessionSet, legacy, &length, read, &capacity, &status, FIELD_BYTES, FIELD_BYTES) != 0 ||
      status != ZETV4_FIELD_CONVERTED || memcmp(read, session, FIELD_BYTES) != 0) {
    printf("FAILED: trcodew gives status %d and '%.8s'\n", status, read);
    ++failures;
  }
  status = -1;
  if (trcv5v4odew(&sessionSet, &legacySet, session, &length, written, &capacity, &status, FIELD_BYTES,
                  FIELD_BYTES) != 0 ||
      status != ZETV4_FIELD_CONVERTED || memcmp(written, legacy, FIELD_BYTES) != 0) {
    printf("FAILED: trcv5v4odew gives status %d\n", status);
    ++failures;
  }
  if (failures != 0) return 1;
  printf("C CONSUMER OK (ZETV4DataAdmin %s)\n", ZETV4DATAADMIN_VERSION);
  return 0;
}
