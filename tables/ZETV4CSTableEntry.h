// Whether a table-file candidate names an entry of the file system at all
// (a file, a directory, a device, a link even when broken): what tells an
// unreadable candidate from a missing one.
#ifndef ZETV4CSTABLEENTRY_H
#define ZETV4CSTABLEENTRY_H

bool EntryExists(const char* candidate);

// The candidate's name as the file system knows it, to name it to the user:
// "\" is "/" on POSIX systems, Windows takes it as it is. new[]; null when
// out of memory.
char* EntryName(const char* candidate);

#endif
