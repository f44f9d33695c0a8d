// Merging the file of a double-byte set's single-byte partner into its tables.
// The partner follows the national code page, so a cached table may have to
// change partner: the codes of the partner merged before are first put back
// to what the set's own file gave them, then the new partner's file is read,
// and only once it was read whole does the table change.
#include <cstring>
#include <new>

#include "tables/ZETV4CSTransTableCache.h"

namespace {

const size_t kOwnCodesBytes = ZETV4CS_SBCS_CODES * sizeof(unsigned short);

unsigned short* CopyOwnCodes(const unsigned short* table) {
  unsigned short* copy = new (std::nothrow) unsigned short[ZETV4CS_SBCS_CODES];
  if (copy != nullptr) std::memcpy(copy, table, kOwnCodesBytes);
  return copy;
}

// Codes 0..255 with the partner's file read over the own file's codes.
int ReadPartnerCodes(const char* partnerFile, const unsigned short* ownCodes, unsigned short* merged) {
  std::memcpy(merged, ownCodes, kOwnCodesBytes);
  return ReadTransTableFile(partnerFile, ZETV4CS_SBCS_CODES, merged);
}

// A partner's inverse entries, read whole before any of them is applied.
struct PartnerEntries {
  ZETV4CSInversEntry entries[ZETV4CS_PARTNER_LINES];
  int count;
};

// Puts back the entries the previous partner replaced, then writes the new
// partner's entries, recording in replaced the own file's bytes of every
// UCS-2 value the new partner names (once each). replaced has room for
// partner.count entries; *replacedCount is how many it got.
void ApplyInversPartner(unsigned char* table, const ZETV4CSInversEntry* restore, int restoreCount,
                        const PartnerEntries& partner, ZETV4CSInversEntry* replaced, int* replacedCount) {
  for (int i = 0; i < restoreCount; ++i) {
    table[2 * restore[i].ucs] = restore[i].bytes[0];
    table[2 * restore[i].ucs + 1] = restore[i].bytes[1];
  }
  unsigned char seen[ZETV4CS_INVERSE_ENTRIES / 8] = {};
  int recorded = 0;
  for (int i = 0; i < partner.count; ++i) {
    const ZETV4CSInversEntry& entry = partner.entries[i];
    unsigned char& seenByte = seen[entry.ucs / 8];
    const unsigned char seenBit = static_cast<unsigned char>(1u << (entry.ucs % 8));
    if ((seenByte & seenBit) == 0) {
      seenByte |= seenBit;
      replaced[recorded].ucs = entry.ucs;
      replaced[recorded].bytes[0] = table[2 * entry.ucs];
      replaced[recorded].bytes[1] = table[2 * entry.ucs + 1];
      ++recorded;
    }
    table[2 * entry.ucs] = entry.bytes[0];
    table[2 * entry.ucs + 1] = entry.bytes[1];
  }
  *replacedCount = recorded;
}

// Reads the partner's entries and a record big enough for what they replace.
int PrepareInversPartner(const char* partnerFile, PartnerEntries* partner, ZETV4CSInversEntry** replaced) {
  *replaced = nullptr;
  if (!ReadTransTableInversEntriesFile(partnerFile, ZETV4CS_PARTNER_LINES, partner->entries, &partner->count)) {
    return 0;
  }
  *replaced = new (std::nothrow) ZETV4CSInversEntry[partner->count > 0 ? partner->count : 1];
  return *replaced != nullptr;
}

}  // namespace

int MergeTransTablePartner(unsigned short* table, const char* partnerFile, unsigned short** ownCodes) {
  if (table == nullptr || ownCodes == nullptr) return 0;
  // No record yet means no partner was merged: codes 0..255 are the own file's.
  unsigned short* own = *ownCodes != nullptr ? *ownCodes : CopyOwnCodes(table);
  unsigned short merged[ZETV4CS_SBCS_CODES];
  if (own == nullptr || !ReadPartnerCodes(partnerFile, own, merged)) {
    if (own != *ownCodes) delete[] own;
    return 0;
  }
  std::memcpy(table, merged, kOwnCodesBytes);
  *ownCodes = own;
  return 1;
}

int MergeTransTableInversPartner(unsigned char* table, const char* partnerFile, ZETV4CSInversEntry** ownEntries,
                                 int* ownEntriesCount) {
  if (table == nullptr || ownEntries == nullptr || ownEntriesCount == nullptr) return 0;
  PartnerEntries partner;
  ZETV4CSInversEntry* replaced = nullptr;
  if (!PrepareInversPartner(partnerFile, &partner, &replaced)) return 0;
  ApplyInversPartner(table, *ownEntries, *ownEntriesCount, partner, replaced, ownEntriesCount);
  delete[] *ownEntries;
  *ownEntries = replaced;
  return 1;
}

int MergeSlotPartner(int rank, const char* partnerFile) {
  TransTableCache& cache = ZETV4CSTransTableCacheState;
  if (rank < 0 || rank >= cache.count || cache.slots[rank].forward == nullptr) return 0;
  TransTableCacheEntry& slot = cache.slots[rank];
  if (slot.forwardSize < ZETV4CS_SBCS_CODES) return 0;
  unsigned short* own = slot.ownCodes != nullptr ? slot.ownCodes : CopyOwnCodes(slot.forward);
  unsigned short merged[ZETV4CS_SBCS_CODES];
  if (own == nullptr || !ReadPartnerCodes(partnerFile, own, merged) ||
      !SetTransTableSBCS(rank, slot.forward, partnerFile)) {
    if (own != slot.ownCodes) delete[] own;
    return 0;
  }
  std::memcpy(slot.forward, merged, kOwnCodesBytes);
  slot.ownCodes = own;
  return 1;
}

int MergeSlotInversPartner(int rank, const char* partnerFile) {
  TransTableCache& cache = ZETV4CSTransTableCacheState;
  if (rank < 0 || rank >= cache.count || cache.slots[rank].inverse == nullptr) return 0;
  TransTableCacheEntry& slot = cache.slots[rank];
  PartnerEntries partner;
  ZETV4CSInversEntry* replaced = nullptr;
  if (!PrepareInversPartner(partnerFile, &partner, &replaced) ||
      !SetTransTableInversSBCS(rank, slot.inverse, partnerFile)) {
    delete[] replaced;
    return 0;
  }
  ApplyInversPartner(slot.inverse, slot.ownEntriesInvers, slot.ownEntriesInversCount, partner, replaced,
                     &slot.ownEntriesInversCount);
  delete[] slot.ownEntriesInvers;
  slot.ownEntriesInvers = replaced;
  return 1;
}
