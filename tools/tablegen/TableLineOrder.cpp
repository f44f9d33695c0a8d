#include "TableLineOrder.h"

#include <cstdio>
#include <functional>
#include <queue>
#include <tuple>

namespace v4tablegen {

namespace {

const size_t kNoLine = static_cast<size_t>(-1);

struct Node {
  Node(const TableLine& line, bool encodeOnly) : line(line), encodeOnly(encodeOnly) {}
  TableLine line;
  bool encodeOnly;
  std::vector<size_t> successors;
  std::vector<size_t> waitsFor;  // the lines that must come before it
  size_t predecessors = 0;
  bool done = false;
};

// An encode-only line on a cycle of the lines not yet placed. Each of them
// waits for a line not yet placed, so walking from one to a line it waits
// for must come back to a line already passed: the walk's loop is a cycle.
size_t EncodeOnlyLineOnACycle(const std::vector<Node>& nodes) {
  size_t current = kNoLine;
  for (size_t i = 0; i < nodes.size() && current == kNoLine; ++i) {
    if (!nodes[i].done) current = i;
  }
  std::vector<size_t> seenAt(nodes.size(), kNoLine);
  std::vector<size_t> path;
  while (current != kNoLine && seenAt[current] == kNoLine) {
    seenAt[current] = path.size();
    path.push_back(current);
    size_t waitsFor = kNoLine;
    for (size_t predecessor : nodes[current].waitsFor) {
      if (!nodes[predecessor].done) waitsFor = predecessor;
    }
    current = waitsFor;
  }
  if (current == kNoLine) return kNoLine;
  for (size_t i = seenAt[current]; i < path.size(); ++i) {
    if (nodes[path[i]].encodeOnly) return path[i];
  }
  return kNoLine;
}

std::string Describe(const TableLine& line) {
  char text[64];
  std::snprintf(text, sizeof text, "0x%X U+%04X", line.code, line.ucs2);
  return text;
}

}  // namespace

OrderedLines OrderTableLines(const std::vector<unsigned int>& decode, const std::vector<unsigned int>& encode) {
  std::vector<Node> nodes;
  std::vector<size_t> decodeLineOf(decode.size(), kNoLine);
  for (unsigned int code = 0; code < decode.size(); ++code) {
    if (decode[code] == kNoCharacter) continue;
    decodeLineOf[code] = nodes.size();
    nodes.emplace_back(TableLine{code, static_cast<unsigned short>(decode[code])}, false);
  }
  // The line that must be the last of each character.
  std::vector<size_t> encodeLineOf(encode.size(), kNoLine);
  for (unsigned int character = 0; character < encode.size(); ++character) {
    const unsigned int code = encode[character];
    if (code == kNoCode || code >= decode.size() || decode[code] == kNoCharacter) continue;
    if (decode[code] == character) {
      encodeLineOf[character] = decodeLineOf[code];
      continue;
    }
    encodeLineOf[character] = nodes.size();
    nodes.emplace_back(TableLine{code, static_cast<unsigned short>(character)}, true);
    // Before the decode line of its code, which the forward reader must keep.
    nodes.back().successors.push_back(decodeLineOf[code]);
    nodes[decodeLineOf[code]].waitsFor.push_back(nodes.size() - 1);
    ++nodes[decodeLineOf[code]].predecessors;
  }
  // A code read as a character that the vendor writes as another code comes
  // before that other code's line for the character.
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].encodeOnly) continue;
    const size_t last = encodeLineOf[nodes[i].line.ucs2];
    if (last == kNoLine || last == i) continue;
    nodes[i].successors.push_back(last);
    nodes[last].waitsFor.push_back(i);
    ++nodes[last].predecessors;
  }

  // Kahn's order, smallest code first and a code's encode-only lines before
  // its decode line. A cycle can only pass through encode-only lines and
  // decode lines of codes the vendor reads but never writes; it is broken by
  // leaving out one of its encode-only lines, so that every code still reads
  // as the vendor reads it.
  typedef std::tuple<unsigned int, int, unsigned short, size_t> Key;
  std::priority_queue<Key, std::vector<Key>, std::greater<Key>> ready;
  auto keyOf = [&nodes](size_t i) {
    return Key(nodes[i].line.code, nodes[i].encodeOnly ? 0 : 1, nodes[i].line.ucs2, i);
  };
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].predecessors == 0) ready.push(keyOf(i));
  }
  OrderedLines result;
  size_t remaining = nodes.size();
  auto release = [&](size_t i) {
    nodes[i].done = true;
    --remaining;
    for (size_t next : nodes[i].successors) {
      if (--nodes[next].predecessors == 0 && !nodes[next].done) ready.push(keyOf(next));
    }
  };
  while (remaining > 0) {
    while (!ready.empty()) {
      const size_t i = std::get<3>(ready.top());
      ready.pop();
      result.lines.push_back(nodes[i].line);
      release(i);
    }
    if (remaining == 0) break;
    const size_t dropped = EncodeOnlyLineOnACycle(nodes);
    if (dropped == kNoLine) break;  // cannot happen: decode lines alone have no cycle
    result.conflicts.push_back(Describe(nodes[dropped].line));
    release(dropped);
  }
  return result;
}

}  // namespace v4tablegen
