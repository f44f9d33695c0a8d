// Code-page table files for tests: the standard layout (a line before the
// start marker, the two skipped lines, the data lines, the end marker),
// written where the library looks for them.
#ifndef TABLEFILEWRITING_H
#define TABLEFILEWRITING_H

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

// A data line of a table file: code, then UCS-2 value.
using TableLine = std::pair<unsigned int, unsigned int>;
using TableLines = std::vector<TableLine>;

inline std::string TableFileText(const TableLines& lines) {
  std::string text = "code page table\n*START CP*\nCODE UCS2\n----\n";
  char line[40];
  for (const TableLine& l : lines) {
    std::snprintf(line, sizeof line, "0x%04X 0x%04X\n", l.first, l.second);
    text += line;
  }
  return text + "*END CP*\n";
}

// Writes dir/NLS/<kind>/<name>.<kind>; kind is "codepage" or "fontcode".
inline void WriteTableFile(const std::string& dir, const std::string& name, const std::string& text,
                           const std::string& kind = "codepage") {
  const std::filesystem::path folder = std::filesystem::path(dir) / "NLS" / kind;
  std::filesystem::create_directories(folder);
  std::ofstream(folder / (name + "." + kind), std::ios::binary) << text;
}

#endif
