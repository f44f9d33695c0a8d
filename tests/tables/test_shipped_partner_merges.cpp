// The shipped table files of the sets that share one double-byte file, loaded
// in several orders, forward and inverse, by number and by name, across
// changes of the national code page: each table must hold exactly what its
// own file and the partner of the moment say (the own file alone by name,
// and for a set without a partner), whatever was loaded before.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ZETHostControl.h"
#include "ZETV4CSInterop.h"
#include "session/ZETV4CSSessionState.h"
#include "support/Environment.h"
#include "support/SourceTree.h"
#include "tables/ZETV4CSTablesReset.h"
#include "tables/ZETV4CSTransTableCache.h"

namespace {

const std::string kShippedFolder = (zetv4test::ShippedTableFolder() / "").string();

struct Mapping {
  unsigned int code, ucs;
};

// The data lines of a shipped file, read here on their own terms.
const std::vector<Mapping>& ShippedLines(const std::string& name) {
  static std::map<std::string, std::vector<Mapping>> files;
  auto found = files.find(name);
  if (found != files.end()) return found->second;
  std::vector<Mapping>& lines = files[name];
  std::ifstream in(kShippedFolder + name + ".codepage");
  std::string line;
  while (std::getline(in, line) && line.compare(0, 10, "*START CP*") != 0) {
  }
  std::getline(in, line);
  std::getline(in, line);
  while (std::getline(in, line) && line.compare(0, 8, "*END CP*") != 0) {
    Mapping m{};
    if (std::sscanf(line.c_str(), "%x %x", &m.code, &m.ucs) == 2) lines.push_back(m);
  }
  return lines;
}

std::vector<unsigned short> ExpectedForward(const std::string& own, const std::string& partner) {
  std::vector<unsigned short> table(65536, 0x5F);
  for (const std::string* file : {&own, &partner})
    for (const Mapping& m : ShippedLines(*file)) table[m.code] = static_cast<unsigned short>(m.ucs);
  return table;
}

// A value writes its last own code whose meaning the partner leaves alone,
// or the partner's code when the partner names it.
std::vector<unsigned char> ExpectedInverse(const std::string& own, const std::string& partner) {
  std::vector<bool> partnerCodes(256, false);
  for (const Mapping& m : ShippedLines(partner)) partnerCodes[m.code & 0xFF] = true;
  std::vector<unsigned char> table(2 * 65536, 0xFF);
  for (const std::string* file : {&own, &partner}) {
    for (const Mapping& m : ShippedLines(*file)) {
      if (file == &own && m.code < 256 && partnerCodes[m.code]) continue;
      table[2 * m.ucs] = static_cast<unsigned char>(m.code >> 8);
      table[2 * m.ucs + 1] = static_cast<unsigned char>(m.code & 0xFF);
    }
  }
  return table;
}

// Where a table first differs from the expected one, "" when it does not.
template <class T>
std::string Difference(const T* table, const std::vector<T>& expected) {
  if (table == nullptr) return "no table";
  for (size_t i = 0; i < expected.size(); ++i)
    if (table[i] != expected[i])
      return "entry " + std::to_string(i) + " is " + std::to_string(table[i]) + ", expected " +
             std::to_string(expected[i]);
  return "";
}

enum Direction { kForward, kInverse };

// "Code_page" settings and the national files they select.
const int kUS = 1, kDT = 2, kJP = 4, kUK = 7;
const std::map<int, const char*> kNationalAscii = {{kUS, "CPPAUS"}, {kDT, "CPPADT"}, {kJP, "CPPAJP"}, {kUK, "CPPAUK"}};
const std::map<int, const char*> kNationalEbcdic = {{kUS, "CPPEUS"}, {kDT, "CPPEDT"}, {kJP, "CPPEJP"}, {kUK, "CPPEUK"}};

struct Load {
  Direction direction;
  int num;
  int setting;
};

struct Sequence {
  const char* own;  // the shared file
  std::vector<Load> loads;
};

class ShippedPartnerMerges : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    zetv4test::SetVariable("ZETReffilesPath", zetv4test::ShippedReffiles());
  }
  void TearDown() override {
    Reset();
    zetv4test::UnsetVariable("ZETReffilesPath");
  }
  static void Reset() {
    ResetTablesLayer();
    zethost::ClearMemoryRepositories();
  }

  // The partner a set's table must carry under a setting; "" for a set that
  // has none (34), whose own file is its whole table.
  static std::string PartnerOf(int num, int setting) {
    switch (num) {
      case 12: return kNationalAscii.at(setting);
      case 13: return "CPPA932S";
      case 33: case 91: return "CPIA932S";
      case 27: return kNationalEbcdic.at(setting);
      case 47: return "CPIE887";
      default: return "";
    }
  }

  void Run(const Sequence& sequence) {
    Reset();
    for (size_t i = 0; i < sequence.loads.size(); ++i) {
      const Load& load = sequence.loads[i];
      SCOPED_TRACE(std::string(sequence.own) + " load " + std::to_string(i + 1) + ": " +
                   (load.direction == kForward ? "forward " : "inverse ") + std::to_string(load.num) +
                   ", setting " + std::to_string(load.setting));
      zethost::SetMemoryRepository("Interoperability", {{"Code_page", std::to_string(load.setting)}});
      ZETV4CSInterop::GetDefaultPVCP();
      const std::string partner = PartnerOf(load.num, load.setting);
      int size = 0, rank = -1;
      if (load.direction == kForward) {
        unsigned short* table = nullptr;
        ASSERT_EQ(LoadTransTable(load.num, &table, &size, &rank), 1);
        EXPECT_EQ(Difference(table, ExpectedForward(sequence.own, partner)), "") << "partner " << partner;
      } else {
        unsigned char* table = nullptr;
        ASSERT_EQ(LoadTransTableInvers(load.num, &table, &size, &rank), 1);
        EXPECT_EQ(Difference(table, ExpectedInverse(sequence.own, partner)), "") << "partner " << partner;
      }
      // By name the file's own table, whatever partners the loads by number merged.
      unsigned short* own = nullptr;
      ASSERT_EQ(LoadTransTableFromFile(sequence.own, &own, &size, &rank), 1);
      EXPECT_EQ(Difference(own, ExpectedForward(sequence.own, "")), "");
    }
  }
};

TEST_F(ShippedPartnerMerges, SetsSharingCPIA932) {
  const Direction F = kForward, I = kInverse;
  const std::vector<Sequence> sequences = {
      {"CPIA932", {{F, 12, kUS}, {F, 13, kUS}, {F, 33, kUS}, {F, 91, kUS}, {F, 12, kUK}, {F, 33, kJP}, {F, 12, kJP}}},
      {"CPIA932", {{I, 91, kUS}, {I, 12, kUK}, {I, 13, kUK}, {I, 12, kDT}, {I, 33, kDT}, {I, 12, kUS}}},
      {"CPIA932", {{F, 33, kUK}, {I, 12, kUK}, {F, 12, kUK}, {I, 13, kJP}, {F, 12, kDT}, {I, 12, kUS}, {F, 91, kUS},
                   {I, 33, kUS}, {F, 12, kUK}, {I, 12, kUK}}},
      {"CPIA932", {{I, 12, kJP}, {F, 13, kJP}, {F, 12, kJP}, {F, 12, kUS}, {I, 91, kUS}, {I, 12, kUS}}},
  };
  for (const Sequence& sequence : sequences) Run(sequence);
}

TEST_F(ShippedPartnerMerges, SetsSharingCPIE930) {
  const Direction F = kForward, I = kInverse;
  const std::vector<Sequence> sequences = {
      {"CPIE930", {{F, 27, kUS}, {F, 47, kUS}, {F, 34, kUK}, {F, 27, kUK}, {F, 34, kJP}, {F, 27, kJP}}},
      {"CPIE930", {{I, 47, kUK}, {I, 34, kUK}, {I, 27, kUK}, {I, 27, kDT}, {F, 34, kDT}, {F, 27, kUS}, {I, 47, kUS}}},
      {"CPIE930", {{F, 34, kUS}, {I, 34, kUK}, {F, 27, kUS}, {F, 34, kUS}, {I, 47, kUK}, {I, 34, kUK}}},
  };
  for (const Sequence& sequence : sequences) Run(sequence);
}

}  // namespace
