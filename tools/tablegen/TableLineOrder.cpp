#include "TableLineOrder.h"

#include <cstdio>
#include <functional>
#include <queue>
#include <tuple>

namespace v4tablegen {

namespace {

struct Node {
  TableLine line;
  bool encodeOnly;
  std::vector<size_t> successors;
  size_t predecessors = 0;
  bool done = false;
};

std::string Describe(const TableLine& line) {
  char text[64];
  std::snprintf(text, sizeof text, "0x%X U+%04X", line.code, line.ucs2);
  return text;
}

}  // namespace

OrderedLines OrderTableLines(const std::vector<unsigned int>& decode, const std::vector<unsigned int>& encode) {
  std::vector<Node> nodes;
  std::vector<size_t> decodeLineOf(decode.size(), kNoCode);
  for (unsigned int code = 0; code < decode.size(); ++code) {
    if (decode[code] == kNoCharacter) continue;
    decodeLineOf[code] = nodes.size();
    nodes.push_back({{code, static_cast<unsigned short>(decode[code])}, false, {}});
  }
  // The line that must be the last of each character.
  std::vector<size_t> encodeLineOf(encode.size(), kNoCode);
  for (unsigned int character = 0; character < encode.size(); ++character) {
    const unsigned int code = encode[character];
    if (code == kNoCode || code >= decode.size() || decode[code] == kNoCharacter) continue;
    if (decode[code] == character) {
      encodeLineOf[character] = decodeLineOf[code];
      continue;
    }
    encodeLineOf[character] = nodes.size();
    nodes.push_back({{code, static_cast<unsigned short>(character)}, true, {}});
    // Before the decode line of its code, which the forward reader must keep.
    nodes.back().successors.push_back(decodeLineOf[code]);
    ++nodes[decodeLineOf[code]].predecessors;
  }
  // A code read as a character that the vendor writes as another code comes
  // before that other code's line for the character.
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].encodeOnly) continue;
    const size_t last = encodeLineOf[nodes[i].line.ucs2];
    if (last == kNoCode || last == i) continue;
    nodes[i].successors.push_back(last);
    ++nodes[last].predecessors;
  }

  // Kahn's order, smallest code first and a code's encode-only lines before
  // its decode line. A cycle can only pass through encode-only lines and
  // decode lines of codes the vendor reads but never writes; it is broken by
  // leaving out its first encode-only line, so that every code still reads as
  // the vendor reads it.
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
    size_t dropped = kNoCode;
    for (size_t i = 0; i < nodes.size() && dropped == kNoCode; ++i) {
      if (!nodes[i].done && nodes[i].encodeOnly) dropped = i;
    }
    if (dropped == kNoCode) break;  // cannot happen: decode lines alone have no cycle
    result.conflicts.push_back(Describe(nodes[dropped].line));
    release(dropped);
  }
  return result;
}

}  // namespace v4tablegen
