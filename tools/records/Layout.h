// A record layout as a copybook describes it: a tree of groups and
// elementary items, each with its storage form and size. Offsets are not
// fixed here: an OCCURS DEPENDING ON moves what follows it, so the decoder
// and encoder walk the tree with a running offset.
#ifndef V4RECORDS_LAYOUT_H
#define V4RECORDS_LAYOUT_H

#include <cstddef>
#include <string>
#include <vector>

namespace v4records {

enum class FieldForm {
  Group,
  Text,       // PIC X: text of the set, shift bytes allowed in a double-byte EBCDIC set
  Graphic,    // PIC G / N: double-byte codes without shift bytes
  Zoned,      // PIC 9 DISPLAY
  Packed,     // COMP-3 / PACKED-DECIMAL
  Binary,     // COMP / BINARY / COMP-4 / COMP-5: big-endian two's complement (or unsigned)
  HexReal,    // COMP-1 (4 bytes) / COMP-2 (8 bytes)
};

struct LayoutNode {
  std::string name;  // as written; empty for FILLER
  int level = 0;
  int line = 0;  // of the copybook, for messages
  FieldForm form = FieldForm::Group;
  int digits = 0;  // numeric: digits of the PIC; text: characters
  int scale = 0;   // digits after V
  bool isSigned = false;
  bool signLeading = false;
  bool signSeparate = false;
  size_t size = 0;      // bytes of one element
  size_t trailing = 0;  // bytes after the elements that a longer REDEFINES of this item covers
  int occursMin = 1;
  int occursMax = 1;
  bool occurs = false;   // an array in output, even of one element
  int dependingOn = -1;  // node index of the count field, or -1
  std::vector<int> children;  // node indices, in storage order (redefining items left out)

  bool IsFiller() const { return name.empty(); }
};

struct Layout {
  std::string name;               // of the copybook, for messages
  std::vector<LayoutNode> nodes;  // nodes[0] is the record (the 01 item)
  size_t recordLength = 0;        // the largest record the layout describes
};

}  // namespace v4records

#endif
