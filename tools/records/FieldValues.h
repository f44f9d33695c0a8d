// What the decoder and the encoder share about a field's place and value:
// its name for messages, and the count an OCCURS DEPENDING ON reads.
#ifndef V4RECORDS_FIELDVALUES_H
#define V4RECORDS_FIELDVALUES_H

#include <cstdint>
#include <string>

#include "Layout.h"
#include "NumericFields.h"

namespace v4records {

// A.B(2).C: the groups below the record, with the subscripts of elements.
inline std::string ChildPath(const std::string& parent, const LayoutNode& node, int element) {
  std::string path = parent.empty() ? node.name : parent + "." + node.name;
  if (node.occurs) path += "(" + std::to_string(element + 1) + ")";
  return path;
}

// The whole part of a field's value as a count; a value too large for any
// OCCURS saturates.
inline int64_t CountOf(const FieldDigits& value, int scale) {
  const size_t whole = value.digits.size() > static_cast<size_t>(scale) ? value.digits.size() - static_cast<size_t>(scale) : 0;
  int64_t count = 0;
  for (size_t i = 0; i < whole; ++i) {
    count = count * 10 + (value.digits[i] - '0');
    if (count > (int64_t{1} << 40)) break;
  }
  return value.negative ? -count : count;
}

}  // namespace v4records

#endif
