// Legacy character sets by name: the catalogue's own names and the names
// people know the standards by, each alias naming the set whose shipped table
// file is that standard.
#ifndef V4CONV_SETNAMES_H
#define V4CONV_SETNAMES_H

#include <cstddef>
#include <string>
#include <vector>

namespace v4conv {

// One standard and the set whose shipped table is it, with the set's type and
// base coding as the catalogue gives them (the tests hold each row against
// the catalogue, so that a mistyped set number shows).
struct SetAliasRow {
  int set;
  int type;  // 1 single-byte, 2 double-byte
  int base;  // 1 EBCDIC, 2 ASCII, 4 ISO
  const char* names[10];  // up to the first null
};

// Every row of the alias table.
const SetAliasRow* SetAliasRows(size_t& count);

// The set a --set value names: a number of a catalogued set, else a
// catalogue name, else an alias, compared without regard to case; 0 when
// it names none.
int SetFromName(const std::string& text);

// Every name --set takes: catalogue names, aliases, v4conv's own sets' names.
std::vector<std::string> EverySetName();

// "unknown set 'TEXT'", with the nearest name --set takes when one is near.
std::string UnknownSetMessage(const std::string& text);

// The aliases of set, in table order; empty when it has none.
std::vector<const char*> AliasesOf(int set);

}  // namespace v4conv

#endif
