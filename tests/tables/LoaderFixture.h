// Small table files for the loaders, and the tables a load of them must give.
#ifndef LOADERFIXTURE_H
#define LOADERFIXTURE_H

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "TableFileFixture.h"

// CPIA932, shared by sets 12 (partner: the national ASCII set), 13, 33
// (partner CPIA932S) and 91. Two of its codes share U+2160, as in real code
// page 932, so an inverse cannot give its forward table back.
const TableLines kCPIA932 = {{0x23, 0x23},     {0x41, 0x41},     {0xA1, 0x3002},
                             {0x8140, 0x3000}, {0x8754, 0x2160}, {0xFA4A, 0x2160}};
const TableLines kCPIA932S = {{0x5C, 0xA5}, {0x7E, 0x203E}, {0xA1, 0xFF61}};
const TableLines kCPPAUS = {{0x24, 0x24}, {0x5C, 0x5C}, {0x7E, 0x7E}};
const TableLines kCPPAUK = {{0x23, 0xA3}, {0x5C, 0x5C}};
// CPIE930, shared by 27 (partner: the national EBCDIC set), 34 (none) and 47.
const TableLines kCPIE930 = {{0x41, 0xFF61}, {0x4040, 0x3000}, {0x4481, 0x4E00}};
const TableLines kCPPEUS = {{0x40, 0x20}, {0xC1, 0x41}, {0x4A, 0xA2}};
const TableLines kCPPEUK = {{0x40, 0x20}, {0xC1, 0x41}, {0x5B, 0xA3}};

// "Code_page" settings: index 1 selects national code page 2 (US), 7 code page 8 (UK).
const int kSettingUS = 1;
const int kSettingUK = 7;

class LoaderTest : public TableFileTest {
 protected:
  void SetUp() override {
    TableFileTest::SetUp();
    WriteTable("CPIA932", kCPIA932);
    WriteTable("CPIA932S", kCPIA932S);
    WriteTable("CPPAUS", kCPPAUS);
    WriteTable("CPPAUK", kCPPAUK);
    WriteTable("CPIE930", kCPIE930);
    WriteTable("CPPEUS", kCPPEUS);
    WriteTable("CPPEUK", kCPPEUK);
    SetCodePageSetting(kSettingUS);
  }

  // The forward table of size entries that the files give, read in order.
  static std::vector<unsigned short> Forward(int size, std::initializer_list<const TableLines*> files) {
    std::vector<unsigned short> table(size, 0x5F);
    for (const TableLines* lines : files) {
      for (const TableLine& l : *lines) table[l.first] = static_cast<unsigned short>(l.second);
    }
    return table;
  }
  // The inverse table of a set's own file and, when given, its partner: a
  // value writes its last code whose meaning the partner leaves alone, or
  // the partner's code when the partner names it.
  static std::vector<unsigned char> Inverse(std::initializer_list<const TableLines*> files) {
    const TableLines& own = **files.begin();
    const TableLines* partner = files.size() > 1 ? *(files.begin() + 1) : nullptr;
    std::set<unsigned int> partnerCodes;
    if (partner != nullptr) {
      for (const TableLine& l : *partner) partnerCodes.insert(l.first);
    }
    std::vector<unsigned char> table(2 * 65536, 0xFF);
    auto write = [&table](const TableLine& l) {
      table[2 * l.second] = static_cast<unsigned char>((l.first >> 8) & 0xFF);
      table[2 * l.second + 1] = static_cast<unsigned char>(l.first & 0xFF);
    };
    for (const TableLine& l : own) {
      if (partnerCodes.count(l.first) == 0) write(l);
    }
    if (partner != nullptr) {
      for (const TableLine& l : *partner) write(l);
    }
    return table;
  }

  // "" when table holds expected, else where it first differs.
  template <class T>
  static std::string Difference(const T* table, const std::vector<T>& expected) {
    if (table == nullptr) return "no table";
    for (size_t i = 0; i < expected.size(); ++i) {
      if (table[i] != expected[i]) {
        return "entry " + std::to_string(i) + " is " + std::to_string(table[i]) + ", expected " +
               std::to_string(expected[i]);
      }
    }
    return "";
  }
};

#endif
