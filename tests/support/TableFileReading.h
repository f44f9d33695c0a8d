// A table file found along ZETReffilesPath read into a forward or an inverse
// table in one step, through the library's own search and readers.
#ifndef TABLEFILEREADING_H
#define TABLEFILEREADING_H

#include "ZETFoundation.h"
#include "tables/ZETV4CSTableFile.h"

template <class Read>
int ReadWholeTableFile(const char* name, Read read) {
  unsigned int handle = 0;
  const int result = OpenTableFile(name, &handle) && read(&handle);
  if (handle != 0) ZETFClose(handle);
  return result;
}

inline int ReadTransTableFile(const char* name, int size, unsigned short* table) {
  return ReadWholeTableFile(name, [=](unsigned int* handle) { return ReadTransTable(handle, size, table); });
}

inline int ReadTransTableInversFile(const char* name, int count, unsigned char* table) {
  return ReadWholeTableFile(name, [=](unsigned int* handle) { return ReadTransTableInvers(handle, count, table); });
}

#endif
