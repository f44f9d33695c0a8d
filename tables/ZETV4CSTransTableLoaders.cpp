// The three loaders of the translation-table cache: the forward table of a
// set, the forward table of a table file, and the inverse table of a set.
// Each table is read from the files once and then served from its slot; a
// double-byte set's table gets the codes of the single-byte partner that the
// national code page selects at the time of the call.
#include <cstring>
#include <new>

#include "ZETV4CSFileDefinition.h"
#include "ZETV4CSInterop.h"
#include "ZETV4CSTableDefinition.h"
#include "tables/ZETV4CSTransTableCache.h"

namespace {

const unsigned short kUnmappedCode = 0x005F;  // LOW LINE
const unsigned char kNoCodeByte = 0xFF;
const int kSingleByteType = 1;

int ForwardSizeOf(int type) { return type == kSingleByteType ? ZETV4CS_SBCS_CODES : ZETV4CS_DBCS_CODES; }

unsigned short* NewForwardTable(int size) {
  unsigned short* table = new (std::nothrow) unsigned short[size];
  if (table != nullptr) {
    for (int code = 0; code < size; ++code) table[code] = kUnmappedCode;
  }
  return table;
}

unsigned char* NewInverseTable() {
  unsigned char* table = new (std::nothrow) unsigned char[2 * ZETV4CS_INVERSE_ENTRIES];
  if (table != nullptr) std::memset(table, kNoCodeByte, 2 * ZETV4CS_INVERSE_ENTRIES);
  return table;
}

// The partner file that set num calls for now: it follows the national code
// page, so it is worked out afresh at every call. Null when there is none.
const char* PartnerFileOf(int num) {
  return ZETV4CSTableDefinition::GetFileFromNum(
      ZETV4CSInterop::GetPVV4CS(ZETV4CSTableDefinition::GetSBCSFromNum(num)));
}

bool SamePartner(const char* a, const char* b) { return a != nullptr && b != nullptr && std::strcmp(a, b) == 0; }

// Catalogue facts of set num; false when it has no table file.
bool SetFileOf(int num, const char** file, int* type) {
  if (!ZETV4CSTableDefinition::IsAvailable(num)) return false;
  *file = ZETV4CSTableDefinition::GetFileFromNum(num);
  *type = ZETV4CSTableDefinition::GetTypeFromNum(num);
  return *file != nullptr;
}

// Reads file, and when mergePartner the partner over its codes 0..255, into a
// new forward table and stores it: in a new slot when *rank is -1, else in
// slot *rank. The table is freed on any failure, so no slot keeps half a read.
int LoadNewForwardTable(const char* file, int type, bool mergePartner, const char* partner, unsigned short** table,
                        int* size, int* rank) {
  *size = ForwardSizeOf(type);
  unsigned short* fresh = NewForwardTable(*size);
  unsigned short* ownCodes = nullptr;
  bool read = fresh != nullptr && ReadTransTableFile(file, *size, fresh) &&
              (!mergePartner || MergeTransTablePartner(fresh, partner, &ownCodes));
  int stored = read ? AddTransTable(fresh, *size, file, mergePartner ? partner : nullptr, *rank) : -1;
  if (stored < 0) {
    delete[] fresh;
    delete[] ownCodes;
    *table = nullptr;
    if (read) *rank = -1;
    return 0;
  }
  TransTableCacheEntry& slot = ZETV4CSTransTableCacheState.slots[stored];
  delete[] slot.ownCodes;
  slot.ownCodes = ownCodes;
  *table = fresh;
  *rank = stored;
  return 1;
}

}  // namespace

int LoadTransTable(int num, unsigned short** table, int* size, int* rank) {
  const char* file = nullptr;
  int type = 0;
  if (table == nullptr || size == nullptr || rank == nullptr || !SetFileOf(num, &file, &type)) return 0;
  const char* slotPartner = nullptr;
  *rank = LookupTransTables(file, table, size, nullptr, nullptr, &slotPartner);

  if (*table != nullptr) {
    if (type == kSingleByteType) return 1;
    const char* partner = PartnerFileOf(num);
    // A set without a partner of its own (34, 35) takes whatever partner the table carries.
    if (slotPartner != nullptr && (partner == nullptr || SamePartner(partner, slotPartner))) return 1;
    if (MergeSlotPartner(*rank, partner)) return 1;
    *table = nullptr;
    return 0;
  }

  // No slot, or only the inverse is cached. The forward table is read from
  // the files even then: an inverse cannot restore codes that share one UCS-2
  // value, so a forward table built from it would depend on the call order.
  const bool doubleByte = type != kSingleByteType;
  const char* partner = doubleByte ? PartnerFileOf(num) : nullptr;
  if (doubleByte && partner == nullptr && *rank >= 0) partner = LookupTransTableInversSBCS(*rank);
  return LoadNewForwardTable(file, type, doubleByte, partner, table, size, rank);
}

int LoadTransTableFromFile(const char* file, unsigned short** table, int* size, int* rank) {
  if (file == nullptr || table == nullptr || size == nullptr || rank == nullptr) return 0;
  const int row = ZETV4CSFileDefinition::IsAvailable(file);
  if (row == 0) return 0;
  const int type = ZETV4CSFileDefinition::GetTypeFromFile(row);
  *rank = LookupTransTables(file, table, size, nullptr, nullptr, nullptr);
  // A cached forward table is handed out as it is, with any partner a load by number merged into it.
  if (*table != nullptr) return 1;
  return LoadNewForwardTable(file, type, false, nullptr, table, size, rank);
}

int LoadTransTableInvers(int num, unsigned char** table, int* size, int* rank) {
  const char* file = nullptr;
  int type = 0;
  if (table == nullptr || size == nullptr || rank == nullptr || !SetFileOf(num, &file, &type)) return 0;
  *rank = LookupTransTables(file, nullptr, nullptr, table, size, nullptr);

  if (*table != nullptr) {
    if (type == kSingleByteType) return 1;
    const char* partner = PartnerFileOf(num);
    const char* slotPartner = LookupTransTableInversSBCS(*rank);
    if (slotPartner != nullptr && (partner == nullptr || SamePartner(partner, slotPartner))) return 1;
    if (MergeSlotInversPartner(*rank, partner)) return 1;
    *table = nullptr;
    return 0;
  }

  // Never derived from a cached forward table: an inverse is always read from the files.
  *size = ZETV4CS_INVERSE_ENTRIES;
  const bool doubleByte = type != kSingleByteType;
  const char* partner = doubleByte ? PartnerFileOf(num) : nullptr;
  unsigned char* fresh = NewInverseTable();
  ZETV4CSInversEntry* ownEntries = nullptr;
  int ownEntriesCount = 0;
  bool read = fresh != nullptr && ReadTransTableInversFile(file, ZETV4CS_INVERSE_ENTRIES, fresh) &&
              (!doubleByte || MergeTransTableInversPartner(fresh, partner, &ownEntries, &ownEntriesCount));
  int stored = read ? AddTransTableInvers(fresh, ZETV4CS_INVERSE_ENTRIES, file, partner, *rank) : -1;
  if (stored < 0) {
    delete[] fresh;
    delete[] ownEntries;
    *table = nullptr;
    if (read) *rank = -1;
    return 0;
  }
  TransTableCacheEntry& slot = ZETV4CSTransTableCacheState.slots[stored];
  delete[] slot.ownEntriesInvers;
  slot.ownEntriesInvers = ownEntries;
  slot.ownEntriesInversCount = ownEntriesCount;
  *table = fresh;
  *rank = stored;
  return 1;
}
