// Set number to table file, type, base and partner, the one place this is
// worked out. The catalogue's facts of every set are gathered once, at the
// first call; only the national code page is asked at every call.
#include "tables/ZETV4CSLegacySet.h"

#include <array>

#include "ZETV4CSInterop.h"
#include "ZETV4CSTableDefinition.h"

namespace {

constexpr int kLastSetNumber = 335;

// The catalogue row of a set, as far as resolving it needs.
struct SetFacts {
  bool available;
  const char* file;
  int type;
  int base;
  int partner;  // as the catalogue has it: a generic set stays generic
};

const SetFacts& FactsOf(int num) {
  static const std::array<SetFacts, kLastSetNumber + 1> facts = [] {
    std::array<SetFacts, kLastSetNumber + 1> rows{};
    for (int set = 1; set <= kLastSetNumber; ++set) {
      rows[set] = SetFacts{ZETV4CSTableDefinition::IsAvailable(set) != 0, ZETV4CSTableDefinition::GetFileFromNum(set),
                           ZETV4CSTableDefinition::GetTypeFromNum(set), ZETV4CSTableDefinition::GetBaseFromNum(set),
                           ZETV4CSTableDefinition::GetSBCSFromNum(set)};
    }
    return rows;
  }();
  return facts[num];
}

}  // namespace

int ResolveLegacySet(int num, ZETV4CSLegacySet* set) {
  if (set == nullptr) return 0;
  *set = ZETV4CSLegacySet{};
  if (num < 1 || num > kLastSetNumber || !FactsOf(num).available) return 0;
  set->number = num;
  set->national = ZETV4CSInterop::GetPVV4CS(num);
  const SetFacts& national = FactsOf(set->national);
  set->file = national.file;
  set->type = national.type;
  set->base = national.base;
  set->partner = national.partner != 0 ? ZETV4CSInterop::GetPVV4CS(national.partner) : 0;
  set->partnerFile = set->partner != 0 ? FactsOf(set->partner).file : nullptr;
  return 1;
}
