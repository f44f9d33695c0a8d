// Where along the reference path a table file is found, for messages and the
// set listing: the library's own candidate names, in its search order.
#ifndef V4CONV_TABLEFILELOCATION_H
#define V4CONV_TABLEFILELOCATION_H

#include <string>
#include <vector>

namespace v4conv {

struct TableFileSearch {
  std::vector<std::string> tried;  // every candidate path, in search order
  std::string found;               // the first readable one, empty if none
};

TableFileSearch LocateTableFile(const std::string& baseName);

// The reference path in force (ZETReffilesPath).
std::string ReferencePath();

}  // namespace v4conv

#endif
