// Set number to table file, type, base and partner, the one place this is
// worked out.
#include "tables/ZETV4CSLegacySet.h"

#include "ZETV4CSInterop.h"
#include "ZETV4CSTableDefinition.h"

int ResolveLegacySet(int num, ZETV4CSLegacySet* set) {
  if (set == nullptr) return 0;
  *set = ZETV4CSLegacySet{};
  if (!ZETV4CSTableDefinition::IsAvailable(num)) return 0;
  set->number = num;
  set->national = ZETV4CSInterop::GetPVV4CS(num);
  set->file = ZETV4CSTableDefinition::GetFileFromNum(set->national);
  set->type = ZETV4CSTableDefinition::GetTypeFromNum(set->national);
  set->base = ZETV4CSTableDefinition::GetBaseFromNum(set->national);
  const int partner = ZETV4CSTableDefinition::GetSBCSFromNum(set->national);
  set->partner = partner != 0 ? ZETV4CSInterop::GetPVV4CS(partner) : 0;
  set->partnerFile = set->partner != 0 ? ZETV4CSTableDefinition::GetFileFromNum(set->partner) : nullptr;
  return 1;
}
