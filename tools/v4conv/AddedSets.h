// Character sets v4conv carries beyond the catalogue: table files of its own
// (in a folder beside the shipped reffiles, made by v4tablegen like them),
// chosen by name only, read with the library's table reader into tables and
// codecs of v4conv's own. The catalogue and the library's loaders know
// nothing of them.
#ifndef V4CONV_ADDEDSETS_H
#define V4CONV_ADDEDSETS_H

#include <cstddef>
#include <string>

#include "codec/ZETV4CSLoadedTable.h"

namespace v4conv {

struct AddedSet {
  const char* file;   // base name of its table file
  int type;           // 1 single-byte, 2 double-byte
  int base;           // 1 EBCDIC, 2 ASCII, 4 ISO
  const char* title;  // what the set is, for the listing
  const char* structureOf;  // the catalogued file whose lead and trail bytes it has, or null
  const char* names[6];     // up to the first null; the first is the set's own name
};

// Every added set, in listing order.
const AddedSet* AddedSets(size_t& count);

// The added set a --set value names (compared without regard to case), or null.
const AddedSet* AddedSetNamed(const std::string& text);

// The folder of the added table files: installed beside the program, else
// in the configured installation, else in the source tree.
std::string AddedTablesDirectory();

// The path of an added set's table file, and whether it is there to read.
std::string AddedTablePath(const AddedSet& set);
bool AddedTableExists(const AddedSet& set);

// The forward or the inverse table of an added set, read once and kept for
// the run; null with error saying why (the path, and the reader's reason).
const zetv4::LoadedTable* LoadAddedForward(const AddedSet& set, std::string& error);
const zetv4::LoadedTable* LoadAddedInverse(const AddedSet& set, std::string& error);

}  // namespace v4conv

#endif
