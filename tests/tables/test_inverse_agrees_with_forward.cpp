// The inverse table of a set never contradicts its forward table, whatever
// was loaded and merged before, over the shipped table files, every set and
// every national code page: each character the inverse writes reads back as
// itself, and each character the forward table gives writes back as a code
// that reads as itself. The only exception is an encode-only fallback that
// the file carries: a line of a value followed later in the same file by a
// line of the same code, which the forward table reads as the later value.
// Tables handed out never change afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TableFileFixture.h"
#include "ZETHostControl.h"
#include "ZETV4CSInterop.h"
#include "session/ZETV4CSSessionState.h"
#include "support/Environment.h"
#include "support/SourceTree.h"
#include "tables/ZETV4CSLegacySet.h"
#include "tables/ZETV4CSTablesReset.h"
#include "tables/ZETV4CSTransTableCache.h"

namespace {

const std::string kShippedFolder = (zetv4test::ShippedTableFolder() / "").string();
const unsigned int kNoCode = 0xFFFF;

struct Line {
  unsigned int code, ucs;
};

// The data lines of a shipped file, read here on their own terms; empty when
// the file is not shipped.
const std::vector<Line>& ShippedLines(const std::string& name) {
  static std::map<std::string, std::vector<Line>> files;
  auto found = files.find(name);
  if (found != files.end()) return found->second;
  std::vector<Line>& lines = files[name];
  std::ifstream in(kShippedFolder + name + ".codepage");
  std::string text;
  while (std::getline(in, text) && text.compare(0, 10, "*START CP*") != 0) {
  }
  std::getline(in, text);
  std::getline(in, text);
  while (std::getline(in, text) && text.compare(0, 8, "*END CP*") != 0) {
    Line line{};
    if (std::sscanf(text.c_str(), "%x %x", &line.code, &line.ucs) == 2) lines.push_back(line);
  }
  return lines;
}

bool IsShipped(const char* file) { return file != nullptr && !ShippedLines(file).empty(); }

// The lines of a file that are encode-only fallbacks: a later line of the
// same file gives their code another value.
std::set<std::pair<unsigned, unsigned>> FallbacksOf(const std::vector<Line>& lines) {
  std::map<unsigned, unsigned> lastValue;
  for (const Line& l : lines) lastValue[l.code] = l.ucs;
  std::set<std::pair<unsigned, unsigned>> fallbacks;
  for (const Line& l : lines) {
    if (lastValue[l.code] != l.ucs) fallbacks.insert({l.code, l.ucs});
  }
  return fallbacks;
}

std::string Hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

unsigned InverseCode(const unsigned char* inverse, unsigned ucs) { return inverse[2 * ucs] * 256u + inverse[2 * ucs + 1]; }

// What the forward and the inverse table of set, with the partner that the
// forward table carries, contradict each other in; "" when nothing.
std::string Contradiction(const ZETV4CSLegacySet& set, const char* partner, const unsigned short* forward, int size,
                          const unsigned char* inverse) {
  const std::vector<Line>& own = ShippedLines(set.file);
  std::vector<Line> none;
  const std::vector<Line>& merged = partner != nullptr ? ShippedLines(partner) : none;
  std::set<unsigned> partnerCodes;
  for (const Line& l : merged) partnerCodes.insert(l.code);
  // Fallbacks of the own file whose code the partner takes over are no longer in the table.
  std::set<std::pair<unsigned, unsigned>> allowed = FallbacksOf(merged);
  for (const auto& fallback : FallbacksOf(own)) {
    if (partnerCodes.count(fallback.first) == 0) allowed.insert(fallback);
  }
  std::vector<bool> given(size, false);
  for (const Line& l : own) given[l.code] = given[l.code] || partnerCodes.count(l.code) == 0;
  for (const Line& l : merged) given[l.code] = true;

  const std::string where = std::string(set.file) + (partner != nullptr ? std::string("+") + partner : "");
  for (unsigned ucs = 0; ucs < 65536; ++ucs) {
    const unsigned code = InverseCode(inverse, ucs);
    if (code == kNoCode) continue;
    if (static_cast<int>(code) >= size) return where + ": U+" + Hex(ucs) + " writes a code beyond the table";
    if (forward[code] != ucs && allowed.count({code, ucs}) == 0) {
      return where + ": U+" + Hex(ucs) + " writes code " + Hex(code) + ", which reads U+" + Hex(forward[code]);
    }
  }
  for (int code = 0; code < size; ++code) {
    if (!given[code]) continue;
    const unsigned ucs = forward[code];
    const unsigned back = InverseCode(inverse, ucs);
    if (back == kNoCode) return where + ": code " + Hex(code) + " reads U+" + Hex(ucs) + ", which writes nothing";
    if (static_cast<int>(back) >= size || (forward[back] != ucs && allowed.count({back, ucs}) == 0)) {
      return where + ": code " + Hex(code) + " reads U+" + Hex(ucs) + ", which writes code " + Hex(back);
    }
  }
  return "";
}

class InverseAgreesWithForward : public ::testing::Test {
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
  static void SetCodePageSetting(int index) {
    zethost::SetMemoryRepository("Interoperability", {{"Code_page", std::to_string(index)}});
    ZETV4CSInterop::GetDefaultPVCP();
  }

  // Every set with a shipped table file of its own (and, double-byte, a shipped partner or none).
  static std::vector<int> ShippedSets() {
    std::vector<int> sets;
    for (int num = 1; num <= 335; ++num) {
      ZETV4CSLegacySet set;
      if (!ResolveLegacySet(num, &set) || set.national != num || !IsShipped(set.file)) continue;
      if (set.type != 1 && set.type != 2) continue;
      sets.push_back(num);
    }
    return sets;
  }

  // Loads both tables of num as the code page has it now and checks them
  // against each other. Sets without a partner of their own load only once
  // another set has cached their file, and are skipped until then.
  void LoadAndCheck(int num) {
    ZETV4CSLegacySet set;
    ASSERT_EQ(ResolveLegacySet(num, &set), 1);
    if (set.type == 2 && set.partnerFile != nullptr && !IsShipped(set.partnerFile)) return;
    unsigned short* forward = nullptr;
    unsigned char* inverse = nullptr;
    int forwardSize = 0, inverseSize = 0, rank = -1;
    const int forwardLoaded = LoadTransTable(num, &forward, &forwardSize, &rank);
    const int inverseLoaded = LoadTransTableInvers(num, &inverse, &inverseSize, &rank);
    if (set.partnerFile == nullptr && set.type == 2 && (!forwardLoaded || !inverseLoaded)) return;
    ASSERT_EQ(forwardLoaded, 1) << "set " << num;
    ASSERT_EQ(inverseLoaded, 1) << "set " << num;
    const char* partner = nullptr;
    LookupTransTables(set.file, nullptr, nullptr, nullptr, nullptr, &partner);
    if (set.type == 2 && set.partnerFile == nullptr) {
      // Without a partner of its own the set takes what each half carries; check the pair only when they agree.
      const char* inversePartner = InversePartner(rank);
      if (partner == nullptr || inversePartner == nullptr || std::string(partner) != inversePartner) return;
    }
    EXPECT_EQ(Contradiction(set, set.type == 2 ? partner : nullptr, forward, forwardSize, inverse), "")
        << "set " << num;
    Remember(forward, static_cast<size_t>(forwardSize));
    Remember(inverse, 2 * static_cast<size_t>(inverseSize));
  }

  // A table handed out, with a copy of what it held then.
  template <class T>
  void Remember(const T* table, size_t entries) {
    handedOut_[table] = std::string(reinterpret_cast<const char*>(table), entries * sizeof(T));
  }
  void ExpectHandedOutTablesUnchanged() {
    for (const auto& table : handedOut_) {
      EXPECT_EQ(std::string(static_cast<const char*>(table.first), table.second.size()), table.second)
          << "a table handed out changed";
    }
  }

  std::map<const void*, std::string> handedOut_;
};

TEST_F(InverseAgreesWithForward, EverySetUnderEveryCodePage) {
  const std::vector<int> sets = ShippedSets();
  ASSERT_FALSE(sets.empty());
  for (int setting = 0; setting <= 8; ++setting) {
    SCOPED_TRACE("Code_page " + std::to_string(setting));
    SetCodePageSetting(setting);
    for (int num : sets) LoadAndCheck(num);
  }
  ExpectHandedOutTablesUnchanged();
}

TEST_F(InverseAgreesWithForward, RandomSequencesOfLoadsAndMerges) {
  // The sets that share a double-byte file or a partner, and their partners.
  const std::vector<int> sets = {12, 13, 14, 15, 27, 28, 33, 34, 35, 47, 48, 91, 5, 6, 20, 21};
  std::mt19937 random(20261224);
  for (int sequence = 0; sequence < 6; ++sequence) {
    SCOPED_TRACE("sequence " + std::to_string(sequence));
    Reset();
    handedOut_.clear();
    for (int step = 0; step < 40; ++step) {
      if (random() % 3 == 0) SetCodePageSetting(static_cast<int>(random() % 9));
      const int num = sets[random() % sets.size()];
      // Sometimes one half alone first, or the file by name, so that the halves meet in every order.
      unsigned short* forward = nullptr;
      unsigned char* inverse = nullptr;
      int size = 0, rank = -1;
      ZETV4CSLegacySet set;
      ResolveLegacySet(num, &set);
      switch (random() % 4) {
        case 0: LoadTransTable(num, &forward, &size, &rank); break;
        case 1: LoadTransTableInvers(num, &inverse, &size, &rank); break;
        case 2: LoadTransTableFromFile(set.file, &forward, &size, &rank); break;
        default: break;
      }
      LoadAndCheck(num);
    }
    ExpectHandedOutTablesUnchanged();
  }
}

}  // namespace
