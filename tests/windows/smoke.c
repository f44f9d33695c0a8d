/* The DLL as a Windows host program uses it: reads a field of EBCDIC-PV-US
   (IBM037) text as session text through the shipped table files and prints
   it; run under a locale whose ANSI code page is 1252. */
#include <stdio.h>
#include <string.h>

#include "ZETV4DataAdminEntries.h"

#define FIELD_BYTES 8

int main(void) {
  /* "Zürich" and two blanks, in IBM037 and in Windows-1252. */
  static const char legacy[FIELD_BYTES + 1] = "\xE9\xDC\x99\x89\x83\x88\x40\x40";
  static const char session[FIELD_BYTES + 1] = "Z\xFCrich  ";
  const int legacySet = 20;
  const int sessionSet = ZETV4_SESSION_TEXT_SET;
  const int length = FIELD_BYTES;
  const int capacity = FIELD_BYTES;
  char read[FIELD_BYTES + 1] = {0};
  int status = -1;
  if (trcodew(&legacySet, &sessionSet, legacy, &length, read, &capacity, &status, FIELD_BYTES, FIELD_BYTES) != 0 ||
      status != ZETV4_FIELD_CONVERTED || memcmp(read, session, FIELD_BYTES) != 0) {
    printf("FAILED: trcodew gives status %d and '%.8s'\n", status, read);
    return 1;
  }
  printf("converted: '%.8s'\n", read);
  return 0;
}
