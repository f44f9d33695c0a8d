// Finding a code-page table file along ZETReffilesPath and reading it into a
// forward (code to UCS-2) or an inverse (UCS-2 to code bytes) table.
#ifndef ZETV4CSTABLEFILE_H
#define ZETV4CSTABLEFILE_H

// 1 when a candidate file for the base name was opened into *handle, else 0.
int OpenTableFile(const char* name, unsigned int* handle);
// 1 when the forward table of size entries was read, else 0.
int ReadTransTable(unsigned int* handle, int size, unsigned short* table);
// 1 when at most count data lines were read into the 65536-entry inverse table.
int ReadTransTableInvers(unsigned int* handle, int count, unsigned char* table);

// The reference-file path as stored by the first search that found it set.
struct ZETV4CSReferencePath {
  char* value;  // owned copy, whole; null before the first successful search
  bool found;
};
extern ZETV4CSReferencePath ZETV4CSReferencePathState;

// Static build only: forget the stored path.
void ResetReferencePath();

#endif
