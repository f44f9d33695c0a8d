// Small translation tables held in memory and made the engine's current
// tables, for the engine's own tests; statics reset around every case.
#ifndef ENGINETABLES_H
#define ENGINETABLES_H

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/ZETV4CSInstanceAccess.h"

using Engine = ZETV4CSInstanceAccess;
using Units = std::u16string;

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::ResetStatics(); }
  void TearDown() override { Engine::ResetStatics(); }
};

// Legacy bytes of a string literal that may hold 0 bytes: Bytes("A\0B", 3).
inline std::string Bytes(const char* text, size_t length) { return std::string(text, length); }

inline Units UnitsOf(const unsigned short* units, int count) {
  return Units(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(count));
}

// Readable form of units for failure messages.
inline std::string Show(const Units& units) {
  std::string text;
  char buffer[8];
  for (char16_t unit : units) {
    std::snprintf(buffer, sizeof buffer, "%04X ", static_cast<unsigned>(unit));
    text += buffer;
  }
  return text;
}
inline std::string ShowBytes(const std::string& bytes) {
  std::string text;
  char buffer[8];
  for (unsigned char byte : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02X ", static_cast<unsigned>(byte));
    text += buffer;
  }
  return text;
}

// "" when the two are equal, else where they first differ (long texts).
template <class Text>
std::string FirstDifference(const Text& got, const Text& expected) {
  size_t i = 0;
  while (i < got.size() && i < expected.size() && got[i] == expected[i]) ++i;
  if (i == got.size() && i == expected.size()) return "";
  auto at = [i](const Text& text) {
    return i < text.size() ? std::to_string(static_cast<unsigned>(static_cast<typename std::make_unsigned<
                                                                      typename Text::value_type>::type>(text[i])))
                           : std::string("end");
  };
  return "at " + std::to_string(i) + ": " + at(got) + ", expected " + at(expected);
}

#endif
