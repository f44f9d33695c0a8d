// Questions the model-data routines ask about a V4 character set, answered
// from the code-set attribute block: availability, base coding, single-byte
// set, the national set of a code-page-dependent set, and the set number kept
// in bits 1..15 of a model's set mark word.
#include <stdint.h>

#include "catalogue/ZETV4Codes.h"
#include "ZETV4DataAdminEntries.h"
#include "catalogue/ZETV4CSAttributeBlock.h"
#include "catalogue/ZETV4CSSetFacts.h"
#include "modeldata/ZETV4EntryArguments.h"
#include "modeldata/ZETV4WorkingStorage.h"

namespace {


constexpr uint32_t kMarkFieldMask = 0xFFFFu;     // the low half holds the set field
constexpr uint32_t kMarkKeptBits = 0xFFFF0001u;  // bit 0 and bits 16..31 belong to others
constexpr uint32_t kSetFieldMask = 0x7FFFu;

using zetv4::kModelNationalSets;

constexpr int kNationalCodePages = sizeof(kModelNationalSets) / sizeof(kModelNationalSets[0]);

int AttributeIndex(int set) { return set - 1; }

}  // namespace

extern "C" int trcver(const int* set, int* error) {
  if (!ZETV4ArgumentsGiven(set, error)) return 1;
  if (!ZETV4CSIsAvailableForModelData(*set)) {
    *error = ZETV4_ERROR_SET_NOT_AVAILABLE;
    return 1;
  }
  *error = 0;
  return 0;
}

extern "C" int trcrmk(const int* markWord, int* set, int* error) {
  if (!ZETV4ArgumentsGiven(markWord, set, error)) return 1;
  *error = 0;
  *set = static_cast<int>((static_cast<uint32_t>(*markWord) & kMarkFieldMask) >> 1);
  return trcver(set, error);
}

extern "C" int trcwmk(const int* set, int* markWord, int* error) {
  if (!ZETV4ArgumentsGiven(set, markWord, error)) return 1;
  *error = 0;
  if (trcver(set, error) != 0) return 1;
  const uint32_t kept = static_cast<uint32_t>(*markWord) & kMarkKeptBits;
  const uint32_t field = (static_cast<uint32_t>(*set) & kSetFieldMask) << 1;
  *markWord = static_cast<int>(kept | field);
  return 0;
}

extern "C" int trcbas(const int* set, int* baseCoding, int* error) {
  if (!ZETV4ArgumentsGiven(set, baseCoding, error)) return 1;
  *error = 0;
  if (trcver(set, error) != 0) return 1;
  *baseCoding = ZETV4CSCodeSetAttributes.baseCoding[AttributeIndex(*set)];
  return 0;
}

extern "C" int trcsbc(const int* set, int* singleByteSet, int* error) {
  if (!ZETV4ArgumentsGiven(set, singleByteSet, error)) return 1;
  *error = 0;
  *singleByteSet = 0;
  if (trcver(set, error) != 0) return 1;
  const int index = AttributeIndex(*set);
  *singleByteSet =
      ZETV4CSCodeSetAttributes.type[index] == zetv4::kSingleByteType ? *set : ZETV4CSCodeSetAttributes.singleBytePartner[index];
  return 0;
}

// A number outside the block's 1..512 is no code-page-dependent set: it is
// given back unchanged, like any set that does not depend on the code page.
extern "C" void trcpv(const int* set, int* nationalSet) {
  if (!ZETV4ArgumentsGiven(set, nationalSet)) return;
  const int requested = *set;
  *nationalSet = requested;
  if (requested < 1 || requested > ZETV4CS_ATTRIBUTE_SETS) return;
  if (!ZETV4IsTrue(ZETV4CSCodeSetAttributes.codePageDependent[AttributeIndex(requested)])) return;

  int& codePage = ZETV4Working.contextSetup.nationalCodePage;
  getpvdefaultcp(&codePage);
  if (codePage < 1 || codePage > kNationalCodePages) return;
  const zetv4::NationalPVSets& sets = kModelNationalSets[codePage - 1];
  if (requested == zetv4::kGenericAsciiPVSet) *nationalSet = sets.ascii;
  if (requested == zetv4::kGenericEbcdicPVSet) *nationalSet = sets.ebcdic;
}
