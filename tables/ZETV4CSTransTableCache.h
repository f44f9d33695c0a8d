// The process-wide translation-table cache: 64 slots keyed by table file name,
// each slot's index its rank for the life of the process.
#ifndef ZETV4CSTRANSTABLECACHE_H
#define ZETV4CSTRANSTABLECACHE_H

enum { ZETV4CS_CACHE_SLOTS = 64 };

struct TransTableCacheEntry {
  unsigned short* forward;  // null when the slot has none yet
  int forwardSize;          // 256 or 65536, 0 when none
  unsigned char* inverse;   // 65536 two-byte entries, or null
  int inverseSize;          // 65536, 0 when none
  char* file;               // the slot's key
  char* sbcsFile;           // partner merged into the forward table, or null
  char* sbcsFileInvers;     // partner merged into the inverse table, or null
  unsigned short* partnerBackup;  // forward codes 0..255 as the own file left them
  unsigned char* partnerBackupInvers;  // inverse entries the partner replaced
};

struct TransTableCache {
  TransTableCacheEntry slots[ZETV4CS_CACHE_SLOTS];
  int count;
};
extern TransTableCache ZETV4CSTransTableCacheState;

int LookupTransTables(const char* file, unsigned short** forward, int* forwardSize, unsigned char** inverse,
                      int* inverseSize, const char** sbcsFile);
int AddTransTable(unsigned short* table, int size, const char* file, const char* sbcsFile, int rank);
int AddTransTableInvers(unsigned char* table, int size, const char* file, const char* sbcsFile, int rank);
int SetTransTableSBCS(int rank, unsigned short* table, const char* sbcsFile);
int SetTransTableInversSBCS(int rank, unsigned char* table, const char* sbcsFile);
int BuildTransTableFromInvers(const unsigned char* inverse, int inverseSize, unsigned short* forward, int forwardSize);

// Loaders: 1 when the requested table is available, 0 when not.
int LoadTransTable(int num, unsigned short** table, int* size, int* rank);
int LoadTransTableFromFile(const char* file, unsigned short** table, int* size, int* rank);
int LoadTransTableInvers(int num, unsigned char** table, int* size, int* rank);

// Static build only: free every slot and empty the cache.
void ResetTransTableCache();

#endif
