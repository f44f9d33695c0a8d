// Finding a code-page table file along ZETReffilesPath and reading it into a
// forward (code to UCS-2) or an inverse (UCS-2 to code bytes) table.
//
// Text format: lines before a line starting "*START CP*" are ignored, the two
// lines after it are skipped, then every line up to one starting "*END CP*"
// holds a code and its UCS-2 value as hexadecimal numbers.
#ifndef ZETV4CSTABLEFILE_H
#define ZETV4CSTABLEFILE_H

enum {
  ZETV4CS_TABLE_LINE_SIZE = 80,         // at most 79 characters of a line and a terminator
  ZETV4CS_INVERSE_ENTRIES = 65536,      // one two-byte entry per UCS-2 value
  ZETV4CS_PARTNER_LINES = 256           // data lines read from a single-byte partner's file
};

// 1 when a candidate file for the base name was opened into *handle, else 0.
int OpenTableFile(const char* name, unsigned int* handle);
// 1 when the forward table of size entries was read, else 0.
int ReadTransTable(unsigned int* handle, int size, unsigned short* table);
// 1 when at most count data lines were read into the 65536-entry inverse table.
int ReadTransTableInvers(unsigned int* handle, int count, unsigned char* table);

// One inverse entry: the code bytes (lead or 0, then code or trail) of a UCS-2 value.
struct ZETV4CSInversEntry {
  unsigned short ucs;
  unsigned char bytes[2];
};
// As ReadTransTableInvers, but the entries are handed back in line order
// instead of being written into a table: *entryCount of them, count at most.
// Lets a partner's codes be applied only once its whole file was read.
int ReadTransTableInversEntries(unsigned int* handle, int count, ZETV4CSInversEntry* entries, int* entryCount);

// Open, read and close in one step; 1 when the file was found and read whole.
int ReadTransTableFile(const char* name, int size, unsigned short* table);
int ReadTransTableInversFile(const char* name, int count, unsigned char* table);
int ReadTransTableInversEntriesFile(const char* name, int count, ZETV4CSInversEntry* entries, int* entryCount);

// The reference-file path as stored by the first search that found it set.
struct ZETV4CSReferencePath {
  char* value;  // owned copy, whole; null before the first successful search
  bool found;
};
extern ZETV4CSReferencePath ZETV4CSReferencePathState;

// Static build only: forget the stored path.
void ResetReferencePath();

#endif
