// The CSV columns of a layout: one per elementary item and element of every
// OCCURS at its largest count, named by the item (NAME_1, NAME_2 for
// elements), qualified by its groups (GROUP.NAME) where the name repeats.
#ifndef V4RECORDS_CSVCOLUMNS_H
#define V4RECORDS_CSVCOLUMNS_H

#include <string>
#include <vector>

#include "Layout.h"

namespace v4records {

struct CsvColumns {
  std::vector<size_t> perElement;  // by node: columns of one element (FILLER: none)
  std::vector<std::string> names;  // the header row
};

CsvColumns MakeCsvColumns(const Layout& layout);

}  // namespace v4records

#endif
