// What changes between two editions of a table file, as the library reads
// them: codes read differently, added or removed, and characters written
// differently. Meant for a change log: per file, consecutive codes as ranges.
#ifndef V4TABLEGEN_TABLEFILEDIFF_H
#define V4TABLEGEN_TABLEFILEDIFF_H

#include <string>

namespace v4tablegen {

// Markdown text (empty when the files read and write the same), or false with
// *error set when a file cannot be read as a table file.
bool DiffTableFiles(const std::string& oldPath, const std::string& newPath, std::string* report, std::string* error);

}  // namespace v4tablegen

#endif
