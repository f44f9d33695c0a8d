// Folders of the source tree for tests, as the system under test names them:
// ZETV4_SOURCE_DIR is the build host's path, which a Windows program run
// under Wine reaches through Wine's drive Z:, its view of the host's root.
#ifndef TESTS_SUPPORT_SOURCETREE_H
#define TESTS_SUPPORT_SOURCETREE_H

#include <filesystem>
#include <string>

namespace zetv4test {

inline std::filesystem::path SourceDirectory() {
  const std::string source = ZETV4_SOURCE_DIR;
#ifdef _WIN32
  if (!source.empty() && source[0] == '/') return std::filesystem::path("Z:" + source).make_preferred();
#endif
  return std::filesystem::path(source);
}

// The shipped table folder (reffiles/, whose NLS/codepage/ holds the table files).
inline std::string ShippedReffiles() { return (SourceDirectory() / "reffiles").string(); }

// The folder of the shipped table files themselves.
inline std::filesystem::path ShippedTableFolder() {
  return std::filesystem::path(ShippedReffiles()) / "NLS" / "codepage";
}

}  // namespace zetv4test

#endif
