// The three loaders of the translation-table cache: the forward table of a
// set, the forward table of a table file, and the inverse table of a set.
// Each table is read from the files once and then served from its slot; a
// double-byte set's table carries the codes of the single-byte partner that
// the national code page selects at the time of the call.
//
// Threads: a table already published for what the call needs is found
// without a lock, by number first from the memo of the set's last load. Anything else (a first read, a partner change) runs under
// the cache's mutex and looks again first, since another thread may have
// done the work meanwhile.
#include <cstring>
#include <new>

#include "ZETV4CSFileDefinition.h"
#include "catalogue/ZETV4Codes.h"
#include "tables/ZETV4CSLegacySet.h"
#include "tables/ZETV4CSTransTableCache.h"
#include "tables/ZETV4CSTransTableMemo.h"

namespace {

int ForwardSizeOf(int type) { return type == zetv4::kSingleByteType ? ZETV4CS_SBCS_CODES : ZETV4CS_DBCS_CODES; }

// Set num resolved, when it has a table file of its own. A generic PV set
// (1, 2) has none: its callers load the national set it stands for.
bool OwnTableOf(int num, ZETV4CSLegacySet* set) {
  return ResolveLegacySet(num, set) && set->national == num && set->file != nullptr;
}

// Whether a published table is the one set needs now: a single-byte table
// always; a double-byte one when it carries the set's partner, or any
// partner for a set without one of its own (34, 35).
bool Serves(const TransTableVersion* version, const ZETV4CSLegacySet& set) {
  if (version == nullptr) return false;
  if (set.type == zetv4::kSingleByteType) return true;
  return version->sbcsFile != nullptr &&
         (set.partnerFile == nullptr || std::strcmp(version->sbcsFile, set.partnerFile) == 0);
}

int Hand(const TransTableVersion* version, unsigned short** table, int* size) {
  *table = version->forward;
  *size = version->size;
  return 1;
}

int Hand(const TransTableVersion* version, unsigned char** table, int* size) {
  *table = version->inverse;
  *size = version->size;
  return 1;
}

// What a first read of one half gives before it is stored.
struct NewTables {
  unsigned short* forward = nullptr;
  unsigned char* inverse = nullptr;
  unsigned short* ownLow = nullptr;    // forward codes 0..255 of a double-byte file
  unsigned char* ownInverse = nullptr; // inverse of a double-byte file alone
  ZETV4CSTableLine* lowLines = nullptr;
  int lowLineCount = 0;

  void Free() {
    delete[] forward;
    delete[] inverse;
    delete[] ownLow;
    delete[] ownInverse;
    delete[] lowLines;
    *this = NewTables{};
  }
};

// Builds one half from the own file's lines and, when mergePartner, the
// partner's lines. False when memory ran out.
bool Build(TransTableHalf half, int type, const ZETV4CSTableLine* lines, int lineCount, bool mergePartner,
           const ZETV4CSTableLine* partner, int partnerCount, NewTables* built) {
  const bool doubleByte = type != zetv4::kSingleByteType;
  if (half == kForwardHalf) {
    built->forward = NewForwardTableOf(ForwardSizeOf(type), lines, lineCount);
    if (built->forward == nullptr) return false;
    if (!doubleByte) return true;
    built->ownLow = new (std::nothrow) unsigned short[ZETV4CS_SBCS_CODES];
    if (built->ownLow == nullptr) return false;
    std::memcpy(built->ownLow, built->forward, ZETV4CS_SBCS_CODES * sizeof(unsigned short));
    if (mergePartner) MergeForwardPartner(built->forward, built->ownLow, partner, partnerCount);
    return true;
  }
  if (!doubleByte) {
    built->inverse = NewInverseTableOf(lines, lineCount);
    return built->inverse != nullptr;
  }
  built->ownInverse = NewInverseTableOf(lines, lineCount);
  built->inverse = new (std::nothrow) unsigned char[2 * ZETV4CS_INVERSE_ENTRIES];
  if (built->ownInverse == nullptr || built->inverse == nullptr ||
      !LowCodeLinesOf(lines, lineCount, &built->lowLines, &built->lowLineCount)) {
    return false;
  }
  if (mergePartner) {
    MergeInversePartner(built->inverse, built->ownInverse, built->lowLines, built->lowLineCount, partner,
                        partnerCount);
  } else {
    std::memcpy(built->inverse, built->ownInverse, 2 * ZETV4CS_INVERSE_ENTRIES);
  }
  return true;
}

// Reads file (a table of its type) and, when mergePartner, the partner's
// file, builds one half and stores it: in a new slot when *rank is -1, else
// in slot *rank. Both halves read the same lines of a file, so they agree.
// Nothing is stored unless every read succeeded; then *loaded is the new
// version. Called with the cache's mutex held.
int LoadNewTable(TransTableHalf half, const char* file, int type, bool mergePartner, const char* partnerFile,
                 int* size, int* rank, const TransTableVersion** loaded) {
  const int lineLimit = ForwardSizeOf(type);
  *size = half == kForwardHalf ? lineLimit : ZETV4CS_INVERSE_ENTRIES;
  ZETV4CSTableLine* lines = new (std::nothrow) ZETV4CSTableLine[lineLimit];
  ZETV4CSTableLine partner[ZETV4CS_PARTNER_LINES];
  int lineCount = 0;
  int partnerCount = 0;
  const bool read = lines != nullptr && ReadTableLinesFile(file, lineLimit, lines, &lineCount) &&
                    (!mergePartner || ReadTableLinesFile(partnerFile, ZETV4CS_SBCS_CODES, partner, &partnerCount));
  NewTables built;
  const bool ready = read && Build(half, type, lines, lineCount, mergePartner, partner, partnerCount, &built);
  delete[] lines;
  const char* carried = mergePartner ? partnerFile : nullptr;
  int stored = -1;
  if (ready) {
    stored = half == kForwardHalf ? AddTransTable(built.forward, *size, file, carried, *rank)
                                  : AddTransTableInvers(built.inverse, *size, file, carried, *rank);
  }
  if (stored < 0) {
    built.Free();
    if (ready) *rank = -1;
    return 0;
  }
  if (built.ownLow != nullptr) SetTransTableOwnForward(stored, built.ownLow);
  if (built.ownInverse != nullptr) {
    SetTransTableOwnInverse(stored, built.ownInverse, built.lowLines, built.lowLineCount);
  } else {
    delete[] built.lowLines;
  }
  *rank = FindTransTable(file, half, loaded);
  return *loaded != nullptr ? 1 : 0;
}

// The version of one half of set's table that a load by number hands out,
// or null: from the cache when it holds one for set's partner, else a new
// version for that partner, or a first read of the files.
const TransTableVersion* VersionOfSet(TransTableHalf half, const ZETV4CSLegacySet& set, int* size, int* rank) {
  const TransTableVersion* current = nullptr;
  *rank = FindTransTable(set.file, half, &current);
  if (Serves(current, set)) return current;

  TransTableCacheLock lock;
  *rank = FindTransTable(set.file, half, &current);
  if (Serves(current, set)) return current;
  if (current != nullptr) {
    *size = current->size;
    // Another partner, or none merged yet: a new version for this partner.
    if (!MergeSlotPartner(*rank, half, set.partnerFile)) return nullptr;
    FindTransTable(set.file, half, &current);
    return current;
  }
  const bool doubleByte = set.type != zetv4::kSingleByteType;
  const char* partner = doubleByte ? set.partnerFile : nullptr;
  // A set without a partner of its own takes the one the slot's inverse
  // carries; an inverse never borrows the forward table's.
  if (half == kForwardHalf && doubleByte && partner == nullptr && *rank >= 0) {
    partner = LookupTransTableInversSBCS(*rank);
  }
  if (!LoadNewTable(half, set.file, set.type, doubleByte, partner, size, rank, &current)) return nullptr;
  return current;
}

// A load by number of one half of set's table: what the last load of the
// same set handed out while it is still current for set as it resolves
// now, else the cache's answer, remembered for the next load.
template <class Table>
int LoadOfSet(TransTableHalf half, const ZETV4CSLegacySet& set, Table** table, int* size, int* rank) {
  if (const TransTableVersion* recalled = RecalledTransTable(set, half, rank)) return Hand(recalled, table, size);
  const TransTableVersion* version = VersionOfSet(half, set, size, rank);
  if (version == nullptr) {
    *table = nullptr;
    return 0;
  }
  RememberTransTable(set, half, *rank, version);
  return Hand(version, table, size);
}

}  // namespace

int LoadTransTable(int num, unsigned short** table, int* size, int* rank) {
  ZETV4CSLegacySet set;
  if (table == nullptr || size == nullptr || rank == nullptr || !OwnTableOf(num, &set)) return 0;
  return LoadOfSet(kForwardHalf, set, table, size, rank);
}

int LoadTransTableInvers(int num, unsigned char** table, int* size, int* rank) {
  ZETV4CSLegacySet set;
  if (table == nullptr || size == nullptr || rank == nullptr || !OwnTableOf(num, &set)) return 0;
  return LoadOfSet(kInverseHalf, set, table, size, rank);
}

int LoadTransTableFromFile(const char* file, unsigned short** table, int* size, int* rank) {
  if (file == nullptr || table == nullptr || size == nullptr || rank == nullptr) return 0;
  const int row = ZETV4CSFileDefinition::IsAvailable(file);
  if (row == 0) return 0;
  const int type = ZETV4CSFileDefinition::GetTypeFromFile(row);
  // A cached forward table is handed out as it is, with any partner a load by number merged into it.
  const TransTableVersion* current = nullptr;
  *rank = FindTransTable(file, kForwardHalf, &current);
  if (current != nullptr) return Hand(current, table, size);

  TransTableCacheLock lock;
  *rank = FindTransTable(file, kForwardHalf, &current);
  if (current != nullptr) return Hand(current, table, size);
  if (LoadNewTable(kForwardHalf, file, type, false, nullptr, size, rank, &current)) return Hand(current, table, size);
  *table = nullptr;
  return 0;
}
