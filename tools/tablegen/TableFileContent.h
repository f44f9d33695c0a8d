// What a table file holds: the codes of its row's sources with what the
// vendor reads each as, and the vendor's code for each character, in the
// order the library's readers need.
#ifndef V4TABLEGEN_TABLEFILECONTENT_H
#define V4TABLEGEN_TABLEFILECONTENT_H

#include <string>
#include <vector>

#include "TableFileRows.h"
#include "TableLineOrder.h"

namespace v4tablegen {

struct TableFileContent {
  std::vector<TableLine> lines;  // in file order
  size_t codes = 0;              // codes with a line: the set's code count
  size_t encodeOnlyLines = 0;    // the vendor's encode-only fallbacks into double-byte codes
  size_t readOnlyCodes = 0;      // codes whose character the file writes as another code
  // The vendor's encode-only fallbacks into single-byte codes, left out.
  size_t singleByteFallbacksLeftOut = 0;
  std::vector<std::string> conflicts;  // see OrderedLines
  std::vector<std::string> versions;   // "glibc 2.36", "ICU 72.1": each backend used, in row order
};

// BadRow: a row without a source.
enum class CollectResult { Collected, MissingConverter, BadRow };

// On MissingConverter, *missingConverter names the converter that its backend
// lacks on this machine.
CollectResult CollectTableFile(const TableFileRow& row, TableFileContent* content, std::string* missingConverter);

}  // namespace v4tablegen

#endif
