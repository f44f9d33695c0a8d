// The process-wide translation-table cache: slots keyed by table file name,
// each slot's index its rank for the life of the process, with room for
// every file of the catalogue.
//
// A slot's forward and inverse half each keep one version per partner file
// merged into it: the own file's alone (no partner) and one for each
// single-byte partner a load by number asked for. A version, once
// published, never changes and is never freed while the process runs, so
// the table a load hands out depends only on what the load asked for, never
// on what ran before, and conversions read it without a lock. Everything
// that writes the cache runs under its mutex; finding a published table
// takes no lock.
#ifndef ZETV4CSTRANSTABLECACHE_H
#define ZETV4CSTRANSTABLECACHE_H

#include <atomic>
#include <mutex>

#include "codec/ZETV4CSLoadedTable.h"
#include "tables/ZETV4CSTableFile.h"

enum {
  ZETV4CS_CACHE_SLOTS = 128,  // more than the catalogue has files (checked where the catalogue is)
  ZETV4CS_SBCS_CODES = 256,  // codes of a single-byte set, and the part of a forward table a partner fills
  ZETV4CS_DBCS_CODES = 65536
};

// The two tables of a slot.
enum TransTableHalf { kForwardHalf = 0, kInverseHalf = 1 };

// One table of a slot as it was published: the entries, with everything its
// codecs need prepared before publication (zetv4::LoadedTable), and the
// partner merged into it. Immutable once published; the cache owns it until
// the process ends.
struct TransTableVersion : zetv4::LoadedTable {
  char* sbcsFile = nullptr;            // the partner file merged into it, or null
  bool ownsTable = true;               // false when an older version holds the same table
  int rank = -1;                       // its slot
  TransTableVersion* older = nullptr;  // the version published before it in the same half
};

struct TransTableSlotHalf {
  // Every version published, newest first through older; null while the
  // half has none. A version's older link is written before it is published.
  std::atomic<TransTableVersion*> newest{nullptr};
};

// What the version for another partner is built from, kept from the first
// read of the slot's own file so that a partner change never reads it again.
struct TransTableOwnCodes {
  unsigned short* forwardLow = nullptr;  // forward codes 0..255 as the own file gave them
  unsigned char* inverse = nullptr;      // the inverse table of the own file alone
  ZETV4CSTableLine* lowLines = nullptr;  // own lines of each UCS-2 value that has a code below 256, in file order
  int lowLineCount = 0;
};

struct TransTableCacheEntry {
  char* file = nullptr;  // the slot's key, compared by contents; written before the slot is counted, never changed
  TransTableSlotHalf halves[2];
  TransTableOwnCodes own;
};

enum { ZETV4CS_CACHE_BUCKETS = 2 * ZETV4CS_CACHE_SLOTS };

struct TransTableCache {
  TransTableCacheEntry slots[ZETV4CS_CACHE_SLOTS];
  // Open-addressed index of the slots by a hash of their key: rank + 1, 0
  // for an empty bucket. Finding a file costs one hash and about one name
  // comparison instead of a comparison per slot.
  std::atomic<int> buckets[ZETV4CS_CACHE_BUCKETS] = {};
  std::atomic<int> count{0};  // slots in use; raised only once a slot's key is written
  std::mutex mutex;        // held by every write of the cache and by the loaders while they read files
};
extern TransTableCache ZETV4CSTransTableCacheState;

// Holds the cache's mutex for its scope. A thread that holds it already
// (a loader calling the cache's functions) takes it again without waiting.
class TransTableCacheLock {
 public:
  TransTableCacheLock();
  ~TransTableCacheLock();
  TransTableCacheLock(const TransTableCacheLock&) = delete;
  TransTableCacheLock& operator=(const TransTableCacheLock&) = delete;
};

// Rank of the slot of file, or -1, with the tables its halves published
// last; sbcsFile is that forward table's partner. Any output may be null
// when the caller does not want it.
int LookupTransTables(const char* file, unsigned short** forward, int* forwardSize, unsigned char** inverse,
                      int* inverseSize, const char** sbcsFile);
// Rank of the slot of file, or -1, and the version of one half that carries
// partnerFile (null: the own file's alone); *version null when the half has
// none for it. Takes no lock.
int FindTransTable(const char* file, TransTableHalf half, const char* partnerFile, const TransTableVersion** version);
// The version of one half of slot rank published last, or null.
const TransTableVersion* NewestTransTable(int rank, TransTableHalf half);
// Rank -1 takes a new slot (-1 when the cache is full); a rank of a slot in
// use stores the table there and records sbcsFile as the partner it carries.
int AddTransTable(unsigned short* table, int size, const char* file, const char* sbcsFile, int rank);
int AddTransTableInvers(unsigned char* table, int size, const char* file, const char* sbcsFile, int rank);
// Publishes table as the slot's forward (inverse) table, with sbcsFile as its
// partner; 1, also for a rank not in use, which changes nothing.
int SetTransTableSBCS(int rank, unsigned short* table, const char* sbcsFile);
int SetTransTableInversSBCS(int rank, unsigned char* table, const char* sbcsFile);
// 0 when the forward table was filled from the inverse, -1 when a code does not fit.
int BuildTransTableFromInvers(const unsigned char* inverse, int inverseSize, unsigned short* forward, int forwardSize);

// Hands the slot what a later partner change builds from; the cache takes
// ownership (also on failure, when it frees it). 1 when recorded.
int SetTransTableOwnForward(int rank, unsigned short* forwardLow);
int SetTransTableOwnInverse(int rank, unsigned char* inverse, ZETV4CSTableLine* lowLines, int lowLineCount);

// Tables of one file and a partner, built from their data lines.
// A new forward table of size entries holding the lines.
unsigned short* NewForwardTableOf(int size, const ZETV4CSTableLine* lines, int lineCount);
// A new inverse table holding the lines (a later line of a value wins).
unsigned char* NewInverseTableOf(const ZETV4CSTableLine* lines, int lineCount);
// The own lines of every UCS-2 value that has a line with a code below 256,
// in file order, into *lowLines (new[]; null with a count of 0 when there
// are none). 0 when memory ran out.
int LowCodeLinesOf(const ZETV4CSTableLine* lines, int lineCount, ZETV4CSTableLine** lowLines, int* lowLineCount);
// Codes 0..255 of table put back to own, then the partner's lines over them.
void MergeForwardPartner(unsigned short* table, const unsigned short* own, const ZETV4CSTableLine* partner,
                         int partnerCount);
// The inverse of the own file with a partner merged: a value the partner
// names writes the partner's code; any other value writes its last own code
// that the partner does not take over, or no code at all. So no value is
// written as a code that the merged forward table reads as another character.
void MergeInversePartner(unsigned char* table, const unsigned char* own, const ZETV4CSTableLine* lowLines,
                         int lowLineCount, const ZETV4CSTableLine* partner, int partnerCount);

// Builds the version of one half of slot rank that carries partnerFile
// (null: the own file's codes alone) from the slot's own codes and the
// partner's lines, and publishes it; 1 when it was published (or the half
// had it already). Needs a half that holds a version already.
int MergeSlotPartner(int rank, TransTableHalf half, const char* partnerFile);

// Loaders: 1 when the requested table is available, 0 when not.
int LoadTransTable(int num, unsigned short** table, int* size, int* rank);
int LoadTransTableFromFile(const char* file, unsigned short** table, int* size, int* rank);
int LoadTransTableInvers(int num, unsigned char** table, int* size, int* rank);

// Static build only: free every slot and empty the cache.
void ResetTransTableCache();

#endif
