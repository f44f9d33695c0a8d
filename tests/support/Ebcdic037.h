// IBM037 codes (the EBCDIC on which EBCDIC-PV-US rests) of the characters
// that test fields use; any other character fails the test that asks for it.
#ifndef EBCDIC037_H
#define EBCDIC037_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline unsigned char Ebcdic037Of(char c) {
  if (c >= 'A' && c <= 'I') return static_cast<unsigned char>(0xC1 + (c - 'A'));
  if (c >= 'J' && c <= 'R') return static_cast<unsigned char>(0xD1 + (c - 'J'));
  if (c >= 'S' && c <= 'Z') return static_cast<unsigned char>(0xE2 + (c - 'S'));
  if (c >= 'a' && c <= 'i') return static_cast<unsigned char>(0x81 + (c - 'a'));
  if (c >= 'j' && c <= 'r') return static_cast<unsigned char>(0x91 + (c - 'j'));
  if (c >= 's' && c <= 'z') return static_cast<unsigned char>(0xA2 + (c - 's'));
  if (c >= '0' && c <= '9') return static_cast<unsigned char>(0xF0 + (c - '0'));
  switch (c) {
    case ' ': return 0x40;
    case '.': return 0x4B;
    case '-': return 0x60;
    case '_': return 0x6D;
    case '\0': return 0x00;
  }
  ADD_FAILURE() << "no IBM037 code for " << c;
  return 0x6F;
}

inline std::vector<unsigned char> Ebcdic037Of(const std::string& text) {
  std::vector<unsigned char> bytes;
  for (char c : text) bytes.push_back(Ebcdic037Of(c));
  return bytes;
}

#endif
