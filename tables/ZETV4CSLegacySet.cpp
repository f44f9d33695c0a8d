// Set number to table file, type, base and partner, the one place this is
// worked out. The catalogue's facts of every set are gathered once, at the
// first call; only the national code page is asked at every call.
#include "tables/ZETV4CSLegacySet.h"

#include <array>

#include "ZETV4CSInterop.h"
#include "ZETV4CSTableDefinition.h"

namespace {

// The catalogue row of a set, as far as resolving it needs.
struct SetFacts {
  bool available;
  const char* file;
  int type;
  int base;
  int partner;  // as the catalogue has it: a generic set stays generic
};

using SetFactsTable = std::array<SetFacts, kLastLegacySetNumber + 1>;

// Out of line, so that the look-up after the first call saves no registers
// for it: a resolution is on the path of every conversion.
__attribute__((noinline, cold)) SetFactsTable GatherSetFacts() {
  SetFactsTable rows{};
  for (int set = 1; set <= kLastLegacySetNumber; ++set) {
    rows[set] = SetFacts{ZETV4CSTableDefinition::IsAvailable(set) != 0, ZETV4CSTableDefinition::GetFileFromNum(set),
                         ZETV4CSTableDefinition::GetTypeFromNum(set), ZETV4CSTableDefinition::GetBaseFromNum(set),
                         ZETV4CSTableDefinition::GetSBCSFromNum(set)};
  }
  return rows;
}

const SetFactsTable& Facts() {
  static const SetFactsTable facts = GatherSetFacts();
  return facts;
}

}  // namespace

int ResolveLegacySet(int num, ZETV4CSLegacySet* set) {
  if (set == nullptr) return 0;
  *set = ZETV4CSLegacySet{};
  const SetFactsTable& facts = Facts();
  if (num < 1 || num > kLastLegacySetNumber || !facts[num].available) return 0;
  set->number = num;
  set->national = ZETV4CSInterop::GetPVV4CS(num);
  const SetFacts& national = facts[set->national];
  set->file = national.file;
  set->type = national.type;
  set->base = national.base;
  set->partner = national.partner != 0 ? ZETV4CSInterop::GetPVV4CS(national.partner) : 0;
  set->partnerFile = set->partner != 0 ? facts[set->partner].file : nullptr;
  return 1;
}
