// A part of a test that cannot run on this platform, reported in the test's
// output, so that a run shows what it did not check (a whole test that
// cannot run skips with GTEST_SKIP instead).
#ifndef TESTS_SUPPORT_SKIPPEDPART_H
#define TESTS_SUPPORT_SKIPPEDPART_H

#include <cstdio>
#include <string>

namespace zetv4test {

inline void NoteSkippedPart(const std::string& what, const std::string& why) {
  std::printf("[ SKIPPED PART ] %s: %s\n", what.c_str(), why.c_str());
  std::fflush(stdout);
}

#ifdef _WIN32
constexpr const char* kNoFifosOrDevices = "Windows has no FIFOs or device files inside a folder";
constexpr const char* kNoModeBits = "Windows files have no mode bits that deny their owner reading";
#endif

}  // namespace zetv4test

#endif
