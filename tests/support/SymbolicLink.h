// Symbolic links for tests of what lies in the way of a file. Wine answers
// CreateSymbolicLinkW with success and makes nothing, and Windows lets only
// privileged users or developer mode make them: a link is made only where
// it then exists, and a test without one skips that part.
#ifndef TESTS_SUPPORT_SYMBOLICLINK_H
#define TESTS_SUPPORT_SYMBOLICLINK_H

#include "support/WindowsApi.h"

#include <filesystem>
#include <system_error>

namespace zetv4test {

#ifdef _WIN32
constexpr const char* kNoSymbolicLinks =
    "no symbolic links here (Wine makes none; Windows only for privileged users or in developer mode)";
#endif

// Makes link point at target (which need not exist); false when no link exists afterwards.
inline bool MakeSymbolicLink(const std::filesystem::path& target, const std::filesystem::path& link) {
#ifdef _WIN32
  if (!CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) return false;
  return GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES;
#else
  std::error_code error;
  std::filesystem::create_symlink(target, link, error);
  return !error;
#endif
}

}  // namespace zetv4test

#endif
