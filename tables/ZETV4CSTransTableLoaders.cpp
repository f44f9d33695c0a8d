// The three loaders of the translation-table cache: the forward table of a
// set, the forward table of a table file, and the inverse table of a set.
// Each table is read from the files once and then served from its slot. A
// load by file name gets the file's own table; a load by number gets the
// version of its file with the single-byte partner the national code page
// selects at the time of the call (or its own, for a set without one), so
// what a load hands out never depends on the loads before it. A failed load
// leaves the reason for the calling thread (ZETV4CSTableProblem.h).
//
// Threads: a table already published for what the call needs is found
// without a lock, by number first from the memo of the set's last load.
// Anything else (a first read, a new partner) runs under the cache's mutex
// and looks again first, since another thread may have done the work
// meanwhile.
#include <cstring>
#include <new>

#include "ZETV4CSFileDefinition.h"
#include "ZETV4CSTableDefinition.h"
#include "catalogue/ZETV4Codes.h"
#include "tables/ZETV4CSLegacySet.h"
#include "tables/ZETV4CSLoadedTables.h"
#include "tables/ZETV4CSTableProblem.h"
#include "tables/ZETV4CSTransTableCache.h"
#include "tables/ZETV4CSTransTableMemo.h"

namespace {

int ForwardSizeOf(int type) { return type == zetv4::kSingleByteType ? ZETV4CS_SBCS_CODES : ZETV4CS_DBCS_CODES; }

// The partner whose version of the table a load of set by number gets:
// null for a single-byte set, and for a double-byte set without a partner
// (34, 35), whose own file holds its single-byte codes too. False when the
// set has a partner without a table file.
bool PartnerKeyOf(const ZETV4CSLegacySet& set, const char** key) {
  *key = nullptr;
  if (set.type == zetv4::kSingleByteType || set.partner == 0) return true;
  if (set.partnerFile == nullptr) {
    SetTableProblem("set %d (%s): its single-byte partner, set %d, has no table file", set.national,
                    ZETV4CSTableDefinition::GetNameFromNum(set.national), set.partner);
    return false;
  }
  *key = set.partnerFile;
  return true;
}

// The tables a loader hands out are the cache's; the loaders' signatures
// give them without const, and no caller of the library writes them.
int Hand(const TransTableVersion* version, unsigned short** table, int* size) {
  *table = const_cast<unsigned short*>(version->forward);
  *size = version->size;
  return 1;
}

int Hand(const TransTableVersion* version, unsigned char** table, int* size) {
  *table = const_cast<unsigned char*>(version->inverse);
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

void SetNoMemoryProblem(const char* file) { SetTableProblem("out of memory while loading %s", file); }

// Reads file (a table of its type) and, with a partner, the partner's file,
// builds one half and stores it: in a new slot when *rank is -1, else in
// slot *rank. Both halves read the same lines of a file, so they agree.
// Nothing is stored unless every read succeeded; then *loaded is the new
// version. Called with the cache's mutex held.
int LoadNewTable(TransTableHalf half, const char* file, int type, const char* partnerFile, int* size, int* rank,
                 const TransTableVersion** loaded) {
  const int lineLimit = ForwardSizeOf(type);
  const bool mergePartner = partnerFile != nullptr;
  *size = half == kForwardHalf ? lineLimit : ZETV4CS_INVERSE_ENTRIES;
  ZETV4CSTableLine* lines = new (std::nothrow) ZETV4CSTableLine[lineLimit];
  if (lines == nullptr) {
    SetNoMemoryProblem(file);
    return 0;
  }
  ZETV4CSTableLine partner[ZETV4CS_PARTNER_LINES];
  int lineCount = 0;
  int partnerCount = 0;
  bool read = ReadTableLinesFile(file, lineLimit, lines, &lineCount);
  if (!read) {
    SetTableFileProblem(file, lineLimit);
  } else if (mergePartner && !ReadTableLinesFile(partnerFile, ZETV4CS_SBCS_CODES, partner, &partnerCount)) {
    SetTableFileProblem(partnerFile, ZETV4CS_SBCS_CODES);
    read = false;
  }
  NewTables built;
  const bool ready = read && Build(half, type, lines, lineCount, mergePartner, partner, partnerCount, &built);
  delete[] lines;
  if (read && !ready) SetNoMemoryProblem(file);
  int stored = -1;
  if (ready) {
    stored = half == kForwardHalf ? AddTransTable(built.forward, *size, file, partnerFile, *rank)
                                  : AddTransTableInvers(built.inverse, *size, file, partnerFile, *rank);
    if (stored < 0 && ZETV4CSTransTableCacheState.count.load() >= ZETV4CS_CACHE_SLOTS) {
      SetTableProblem("the table cache is full (%d table files): %s cannot be added", ZETV4CS_CACHE_SLOTS, file);
    } else if (stored < 0) {
      SetNoMemoryProblem(file);
    }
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
  *rank = FindTransTable(file, half, partnerFile, loaded);
  if (*loaded == nullptr) SetNoMemoryProblem(file);
  return *loaded != nullptr ? 1 : 0;
}

// The version of one half of file's table that carries partnerFile (null:
// the own file alone), or null with the problem recorded: from the cache
// when it holds that version, else built from the slot's own codes, or a
// first read of the files.
const TransTableVersion* VersionOf(TransTableHalf half, const char* file, int type, const char* partnerFile,
                                   int* size, int* rank) {
  const TransTableVersion* version = nullptr;
  *rank = FindTransTable(file, half, partnerFile, &version);
  if (version != nullptr) return version;

  TransTableCacheLock lock;
  *rank = FindTransTable(file, half, partnerFile, &version);
  if (version != nullptr) return version;
  if (const TransTableVersion* newest = NewestTransTable(*rank, half)) {
    *size = newest->size;
    if (MergeSlotPartner(*rank, half, partnerFile)) FindTransTable(file, half, partnerFile, &version);
    if (version == nullptr) {
      if (partnerFile != nullptr) {
        SetTableFileProblem(partnerFile, ZETV4CS_SBCS_CODES);
      } else {
        SetNoMemoryProblem(file);
      }
    }
    return version;
  }
  if (!LoadNewTable(half, file, type, partnerFile, size, rank, &version)) return nullptr;
  return version;
}

// A load by number of one half of set's table: what the last load of the
// same set handed out while set resolves as it did then, else the cache's
// answer for set's file and partner, remembered for the next load. Null
// with the problem recorded.
// *rank as the legacy loaders leave it: the slot found, else -1.
const TransTableVersion* LoadOfSet(TransTableHalf half, const ZETV4CSLegacySet& set, int* rank) {
  if (const TransTableVersion* recalled = RecalledTransTable(set, half, rank)) {
    ClearTableProblem();
    return recalled;
  }
  const char* partner = nullptr;
  int size = 0;
  const TransTableVersion* version =
      PartnerKeyOf(set, &partner) ? VersionOf(half, set.file, set.type, partner, &size, rank) : nullptr;
  if (version == nullptr) return nullptr;
  RememberTransTable(set, half, version);
  ClearTableProblem();
  return version;
}

// As LoadOfSet, with the outputs of the loaders of the legacy interface.
template <class Table>
int LoadOfSet(TransTableHalf half, const ZETV4CSLegacySet& set, Table** table, int* size, int* rank) {
  const TransTableVersion* version = LoadOfSet(half, set, rank);
  if (version == nullptr) {
    *table = nullptr;
    return 0;
  }
  *rank = version->rank;
  return Hand(version, table, size);
}

// Set num resolved, with a table file; a generic PV set as the national set
// it stands for now. Else the problem is recorded.
bool SetWithFile(int num, ZETV4CSLegacySet* set) {
  if (!ResolveLegacySet(num, set)) {
    SetTableProblem("set %d is not in the catalogue", num);
    return false;
  }
  if (set->file == nullptr) {
    SetTableProblem("set %d (%s) has no table file", num, ZETV4CSTableDefinition::GetNameFromNum(num));
    return false;
  }
  return true;
}

const TransTableVersion* LoadOfFile(const char* file, int* size, int* rank) {
  if (file == nullptr) {
    SetTableProblem("no table file named");
    return nullptr;
  }
  const int row = ZETV4CSFileDefinition::IsAvailable(file);
  if (row == 0) {
    SetTableProblem("%.100s is not a catalogued table file", file);
    return nullptr;
  }
  // The file's own table, whatever partner a load by number merged into another version of it.
  const TransTableVersion* version =
      VersionOf(kForwardHalf, file, ZETV4CSFileDefinition::GetTypeFromFile(row), nullptr, size, rank);
  if (version != nullptr) ClearTableProblem();
  return version;
}

// Set num resolved, when it has a table file of its own; else the problem
// is recorded.
bool OwnTableOf(int num, ZETV4CSLegacySet* set) {
  if (!ResolveLegacySet(num, set)) {
    SetTableProblem("set %d is not in the catalogue", num);
    return false;
  }
  // A generic PV set (1, 2) has none: its callers load the national set it stands for.
  if (set->national != num || set->file == nullptr) {
    SetTableProblem("set %d (%s) has no table file of its own", num, ZETV4CSTableDefinition::GetNameFromNum(num));
    return false;
  }
  return true;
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
  if (table == nullptr || size == nullptr || rank == nullptr) {
    SetTableProblem("no table file named");
    return 0;
  }
  const TransTableVersion* version = LoadOfFile(file, size, rank);
  if (version == nullptr) {
    if (file != nullptr && ZETV4CSFileDefinition::IsAvailable(file) != 0) *table = nullptr;
    return 0;
  }
  *rank = version->rank;
  return Hand(version, table, size);
}

const zetv4::LoadedTable* LoadForwardOfSet(int num) {
  ZETV4CSLegacySet set;
  int rank = -1;
  return SetWithFile(num, &set) ? LoadOfSet(kForwardHalf, set, &rank) : nullptr;
}

const zetv4::LoadedTable* LoadInverseOfSet(int num) {
  ZETV4CSLegacySet set;
  int rank = -1;
  return SetWithFile(num, &set) ? LoadOfSet(kInverseHalf, set, &rank) : nullptr;
}

const zetv4::LoadedTable* LoadForwardOfFile(const char* file) {
  int size = 0, rank = -1;
  return LoadOfFile(file, &size, &rank);
}
