// The code-page table files shipped in reffiles/, read here by a plain
// reference reader, and session text made and read through the foundation.
#ifndef SHIPPEDTABLES_H
#define SHIPPEDTABLES_H

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ZETFoundation.h"
#include "support/SourceTree.h"

using zetv4test::ShippedReffiles;

inline std::filesystem::path ShippedFile(const std::string& name) {
  return std::filesystem::path(ShippedReffiles()) / "NLS" / "codepage" / (name + ".codepage");
}

// The data lines of a table file, code and UCS-2 value, in file order.
inline std::vector<std::pair<unsigned, unsigned>> ReadShippedLines(const std::string& name) {
  std::vector<std::pair<unsigned, unsigned>> lines;
  std::ifstream file(ShippedFile(name));
  std::string line;
  while (std::getline(file, line) && line.compare(0, 10, "*START CP*") != 0) {
  }
  std::getline(file, line);
  std::getline(file, line);
  while (std::getline(file, line) && line.compare(0, 8, "*END CP*") != 0) {
    char* end = nullptr;
    const unsigned code = static_cast<unsigned>(std::strtoul(line.c_str(), &end, 16));
    const unsigned ucs = static_cast<unsigned>(std::strtoul(end, nullptr, 16));
    lines.push_back({code, ucs});
  }
  return lines;
}

// A set's tables as the cache builds them for a load by set number: its own
// file, then its partner's single-byte codes over them.
struct ReferenceSet {
  std::map<unsigned, unsigned> forward;  // code to UCS-2
  std::map<unsigned, unsigned> inverse;  // UCS-2 to code

  ReferenceSet(const std::string& file, const std::string& partner) {
    for (const auto& [code, ucs] : ReadShippedLines(file)) {
      forward[code] = ucs;
      inverse[ucs] = code;
    }
    if (partner.empty()) return;
    for (const auto& [code, ucs] : ReadShippedLines(partner)) {
      if (code > 0xFF) continue;
      forward[code] = ucs;
      inverse[ucs] = code;
    }
  }
  bool Holds(unsigned ucs) const { return inverse.count(ucs) != 0; }
  unsigned CodeOf(unsigned ucs) const { return inverse.at(ucs); }
};

inline std::string SessionTextOf(const std::u16string& units) {
  ZETUnicodeString text;
  text.BuildFromUCChar(reinterpret_cast<const unsigned short*>(units.data()), static_cast<int>(units.size()));
  return text.ConvertToChar();
}

inline std::u16string UnitsOfSessionText(const std::string& text) {
  ZETUnicodeString string(text.data(), text.size());
  return std::u16string(reinterpret_cast<const char16_t*>(string.ConvertToUCChar()),
                        static_cast<size_t>(string.GetLengthInChar()));
}

// Legacy bytes of a code: one byte below 0x100, else lead and trail.
inline std::string LegacyBytes(unsigned code) {
  if (code <= 0xFF) return std::string(1, static_cast<char>(code));
  return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

#endif
