/*
 * Flattens the record tree into CSV columns in three passes: one counts the columns in an element
 * of each node, one counts how often each elementary name is used, and one spells out the header.
 * The name counts must be complete before the header pass, which reads them to decide where group
 * names are needed. Node 0 itself gives no name and no prefix.
 */
#include "CsvColumns.h"

#include <map>

namespace v4records {

namespace {

size_t CountColumns(const Layout& layout, int index, std::vector<size_t>& perElement) {
  const LayoutNode& node = layout.nodes[static_cast<size_t>(index)];
  size_t columns = 0;
  if (node.IsFiller()) {
    columns = 0;
  } else if (node.form != FieldForm::Group) {
    columns = 1;
  } else {
    for (int child : node.children) {
      // A child's count covers one element, so the repetition is applied here: a child group of
      // two plain items occurring 3 times adds 2 * 3 = 6.
      columns += CountColumns(layout, child, perElement) * static_cast<size_t>(layout.nodes[static_cast<size_t>(child)].occursMax);
    }
  }
  perElement[static_cast<size_t>(index)] = columns;
  return columns;
}

void CountNames(const Layout& layout, int index, std::map<std::string, int>& uses) {
  const LayoutNode& node = layout.nodes[static_cast<size_t>(index)];
  if (node.IsFiller()) return;
  if (node.form != FieldForm::Group) {
    ++uses[node.name];
    return;
  }
  for (int child : node.children) CountNames(layout, child, uses);
}

void Name(const Layout& layout, int index, const std::string& groups, const std::string& subscripts,
          const std::map<std::string, int>& uses, std::vector<std::string>& names) {
  const LayoutNode& node = layout.nodes[static_cast<size_t>(index)];
  if (node.IsFiller()) return;
  for (int element = 1; element <= node.occursMax; ++element) {
    // Subscripts build from the outermost OCCURS inward: A with 2 elements in a group with 3 gives
    // A_1_1, A_1_2, A_2_1 and so on.
    const std::string own = node.occurs ? subscripts + "_" + std::to_string(element) : subscripts;
    if (node.form != FieldForm::Group) {
      const bool repeats = uses.at(node.name) > 1;
      names.push_back((repeats ? groups : std::string()) + node.name + own);
      continue;
    }
    for (int child : node.children) Name(layout, child, groups + node.name + ".", own, uses, names);
  }
}

}  // namespace

CsvColumns MakeCsvColumns(const Layout& layout) {
  CsvColumns columns;
  columns.perElement.assign(layout.nodes.size(), 0);
  CountColumns(layout, 0, columns.perElement);
  std::map<std::string, int> uses;
  CountNames(layout, 0, uses);
  for (int child : layout.nodes[0].children) Name(layout, child, "", "", uses, columns.names);
  return columns;
}

}  // namespace v4records
