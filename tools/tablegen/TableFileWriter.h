// Writing a code-page table file: "*START CP*", two header lines, one
// "0xCODE 0xUCS2" line per code in ascending order, "*END CP*".
#ifndef V4TABLEGEN_TABLEFILEWRITER_H
#define V4TABLEGEN_TABLEFILEWRITER_H

#include <string>
#include <vector>

#include "IconvCodeMapping.h"
#include "TableFileRows.h"

namespace v4tablegen {

// The whole file text, or false with *error set when a line would not fit
// the library's 80-character line buffer.
bool FormatTableFile(const TableFileRow& row, const std::vector<CodeMapping>& mappings, std::string* text,
                     std::string* error);

// Writes <directory>/<file>.codepage through a temporary file renamed into
// place, so a failed write never leaves a partial table file behind.
bool WriteTableFile(const std::string& directory, const TableFileRow& row, const std::string& text,
                    std::string* error);

}  // namespace v4tablegen

#endif
