// The order of a table file's lines. The library's forward reader keeps the
// last line of a code and its inverse reader the last line of a character, so
// the order is part of the file's meaning.
#ifndef V4TABLEGEN_TABLELINEORDER_H
#define V4TABLEGEN_TABLELINEORDER_H

#include <string>
#include <vector>

namespace v4tablegen {

struct TableLine {
  unsigned int code;    // a single byte, or lead * 256 + trail
  unsigned short ucs2;  // its one UCS-2 unit
};

const unsigned int kNoCode = 0xFFFFFFFF;
const unsigned int kNoCharacter = 0xFFFFFFFF;

struct OrderedLines {
  std::vector<TableLine> lines;
  // Encode-only lines left out because no order could keep them before the
  // line that must come last, one text per line dropped.
  std::vector<std::string> conflicts;
};

// decode[code] is what the vendor reads code as (kNoCharacter: no line);
// encode[character] the code the vendor writes it as (kNoCode: none). Both
// index 65536 entries. Gives one line per decoded code and, where the vendor
// writes a character as a code that reads as another, one encode-only line
// for it; ordered so that every code's last line is its decode and every
// character's last line is its encode. Among the orders that do so, codes
// ascend wherever the constraints allow, an encode-only line just before the
// decode line of its code.
OrderedLines OrderTableLines(const std::vector<unsigned int>& decode, const std::vector<unsigned int>& encode);

}  // namespace v4tablegen

#endif
