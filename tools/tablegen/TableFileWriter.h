// Writing a code-page table file: "*START CP*", two header lines (the file
// with the backends and versions it came from, then its converters), one
// "0xCODE 0xUCS2" line per line of its content, "*END CP*".
#ifndef V4TABLEGEN_TABLEFILEWRITER_H
#define V4TABLEGEN_TABLEFILEWRITER_H

#include <string>

#include "TableFileContent.h"
#include "TableFileRows.h"

namespace v4tablegen {

// The first header line, which names the backends' versions: a file made by
// another version of ICU or glibc differs from the committed one here.
std::string FirstHeaderLine(const TableFileRow& row, const TableFileContent& content);

// The whole file text, or false with *error set when a line would not fit
// the library's 80-character line buffer.
bool FormatTableFile(const TableFileRow& row, const TableFileContent& content, std::string* text, std::string* error);

// Writes <directory>/<file>.codepage through a temporary file renamed into
// place, so a failed write never leaves a partial table file behind.
bool WriteTableFile(const std::string& directory, const TableFileRow& row, const std::string& text,
                    std::string* error);

}  // namespace v4tablegen

#endif
