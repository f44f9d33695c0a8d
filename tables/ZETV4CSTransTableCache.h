// The process-wide translation-table cache: 64 slots keyed by table file name,
// each slot's index its rank for the life of the process.
#ifndef ZETV4CSTRANSTABLECACHE_H
#define ZETV4CSTRANSTABLECACHE_H

#include "tables/ZETV4CSTableFile.h"

enum {
  ZETV4CS_CACHE_SLOTS = 64,
  ZETV4CS_SBCS_CODES = 256,  // codes of a single-byte set, and the part of a forward table a partner fills
  ZETV4CS_DBCS_CODES = 65536
};

// The forward and the inverse table of a slot may carry different partners
// (CPIA932 serves sets whose partners differ), so each records its own, with
// what is needed to take that partner's codes out again without reading the
// double-byte file a second time.
struct TransTableCacheEntry {
  unsigned short* forward;  // null when the slot has none yet
  int forwardSize;          // 256 or 65536, 0 when none
  unsigned char* inverse;   // 65536 two-byte entries, or null
  int inverseSize;          // 65536, 0 when none
  char* file;               // the slot's key
  char* sbcsFile;           // partner merged into the forward table, or null
  char* sbcsFileInvers;     // partner merged into the inverse table, or null
  unsigned short* ownCodes;            // forward codes 0..255 as the slot's own file left them
  ZETV4CSInversEntry* ownEntriesInvers;  // inverse entries the partner replaced, as the own file left them
  int ownEntriesInversCount;
};

struct TransTableCache {
  TransTableCacheEntry slots[ZETV4CS_CACHE_SLOTS];
  int count;
};
extern TransTableCache ZETV4CSTransTableCacheState;

// Rank of the slot of file, or -1; sbcsFile is the forward table's partner.
// Any output may be null when the caller does not want it.
int LookupTransTables(const char* file, unsigned short** forward, int* forwardSize, unsigned char** inverse,
                      int* inverseSize, const char** sbcsFile);
// Rank -1 takes a new slot (-1 when the cache is full); a rank of a slot in
// use stores the table there and records sbcsFile as the partner it carries.
int AddTransTable(unsigned short* table, int size, const char* file, const char* sbcsFile, int rank);
int AddTransTableInvers(unsigned char* table, int size, const char* file, const char* sbcsFile, int rank);
// Records sbcsFile as the partner of the slot's forward (inverse) table.
int SetTransTableSBCS(int rank, unsigned short* table, const char* sbcsFile);
int SetTransTableInversSBCS(int rank, unsigned char* table, const char* sbcsFile);
// 0 when the forward table was filled from the inverse, -1 when a code does not fit.
int BuildTransTableFromInvers(const unsigned char* inverse, int inverseSize, unsigned short* forward, int forwardSize);

// Partner merged into the inverse table of slot rank, or null.
const char* LookupTransTableInversSBCS(int rank);

// Merging a single-byte partner's file into a double-byte table. Each takes
// out the partner merged before and puts the new one in, exactly as if it
// were the first; the table changes only when the partner's file was read
// whole. On success the owned-code record passed in is replaced.
int MergeTransTablePartner(unsigned short* table, const char* partnerFile, unsigned short** ownCodes);
int MergeTransTableInversPartner(unsigned char* table, const char* partnerFile, ZETV4CSInversEntry** ownEntries,
                                 int* ownEntriesCount);
// The same on the tables of slot rank, recording the new partner.
int MergeSlotPartner(int rank, const char* partnerFile);
int MergeSlotInversPartner(int rank, const char* partnerFile);

// Loaders: 1 when the requested table is available, 0 when not.
int LoadTransTable(int num, unsigned short** table, int* size, int* rank);
int LoadTransTableFromFile(const char* file, unsigned short** table, int* size, int* rank);
int LoadTransTableInvers(int num, unsigned char** table, int* size, int* rank);

// Static build only: free every slot and empty the cache.
void ResetTransTableCache();

#endif
