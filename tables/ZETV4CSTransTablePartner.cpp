// Building the tables of a file from its data lines, and merging the file of
// a double-byte set's single-byte partner into them.
//
// The partner follows the national code page, so a slot may need its tables
// with another partner, or with none (a load by file name, a set without a
// partner). The slot keeps what its own file gave the codes 0..255 (forward)
// and the own file's inverse with the lines of every value that has a
// single-byte code (inverse); a version for a new partner is built from those
// and the partner's lines alone, exactly as if it were the first, and the
// double-byte file is not read again.
#include <cstring>
#include <new>

#include "catalogue/ZETV4Codes.h"
#include "tables/ZETV4CSTransTableCache.h"

namespace {

const size_t kInverseBytes = 2 * ZETV4CS_INVERSE_ENTRIES;
const size_t kLowCodesBytes = ZETV4CS_SBCS_CODES * sizeof(unsigned short);

void SetCode(unsigned char* inverse, const ZETV4CSTableLine& line) {
  inverse[2 * line.ucs] = static_cast<unsigned char>(line.code >> 8);
  inverse[2 * line.ucs + 1] = static_cast<unsigned char>(line.code & 0xFF);
}

void SetNoCode(unsigned char* inverse, unsigned short ucs) {
  inverse[2 * ucs] = zetv4::kNoCodeByte;
  inverse[2 * ucs + 1] = zetv4::kNoCodeByte;
}

// One bit per UCS-2 value or per code.
template <int N>
struct BitSet {
  unsigned char bits[N / 8];
  bool Has(unsigned int i) const { return (bits[i / 8] >> (i % 8)) & 1u; }
  void Add(unsigned int i) { bits[i / 8] = static_cast<unsigned char>(bits[i / 8] | (1u << (i % 8))); }
};

int MergeForward(int rank, const TransTableVersion& base, const char* partnerFile,
                 const ZETV4CSTableLine* partner, int partnerCount) {
  if (base.forward == nullptr || base.size < ZETV4CS_SBCS_CODES) return 0;
  TransTableOwnCodes& own = ZETV4CSTransTableCacheState.slots[rank].own;
  if (own.forwardLow == nullptr) {
    // Not recorded: a table stored from outside the loaders. Its codes
    // 0..255 are taken as its own file's.
    unsigned short* low = new (std::nothrow) unsigned short[ZETV4CS_SBCS_CODES];
    if (low == nullptr) return 0;
    std::memcpy(low, base.forward, kLowCodesBytes);
    if (!SetTransTableOwnForward(rank, low)) return 0;
  }
  unsigned short* fresh = new (std::nothrow) unsigned short[base.size];
  if (fresh == nullptr) return 0;
  std::memcpy(fresh, base.forward, static_cast<size_t>(base.size) * sizeof(unsigned short));
  MergeForwardPartner(fresh, own.forwardLow, partner, partnerCount);
  if (!SetTransTableSBCS(rank, fresh, partnerFile)) {
    delete[] fresh;
    return 0;
  }
  return 1;
}

int MergeInverse(int rank, const TransTableVersion& base, const char* partnerFile,
                 const ZETV4CSTableLine* partner, int partnerCount) {
  if (base.inverse == nullptr) return 0;
  const TransTableOwnCodes& own = ZETV4CSTransTableCacheState.slots[rank].own;
  unsigned char* fresh = new (std::nothrow) unsigned char[kInverseBytes];
  if (fresh == nullptr) return 0;
  // Without a record (a table stored from outside the loaders) the base
  // table stands for the own file's inverse.
  MergeInversePartner(fresh, own.inverse != nullptr ? own.inverse : base.inverse, own.lowLines,
                      own.inverse != nullptr ? own.lowLineCount : 0, partner, partnerCount);
  if (!SetTransTableInversSBCS(rank, fresh, partnerFile)) {
    delete[] fresh;
    return 0;
  }
  return 1;
}

}  // namespace

unsigned short* NewForwardTableOf(int size, const ZETV4CSTableLine* lines, int lineCount) {
  if (size < 1) return nullptr;
  unsigned short* table = new (std::nothrow) unsigned short[size];
  if (table == nullptr) return nullptr;
  for (int code = 0; code < size; ++code) table[code] = zetv4::kLowLine;
  for (int i = 0; i < lineCount; ++i) {
    if (lines[i].code < size) table[lines[i].code] = lines[i].ucs;
  }
  return table;
}

unsigned char* NewInverseTableOf(const ZETV4CSTableLine* lines, int lineCount) {
  unsigned char* table = new (std::nothrow) unsigned char[kInverseBytes];
  if (table == nullptr) return nullptr;
  std::memset(table, zetv4::kNoCodeByte, kInverseBytes);
  for (int i = 0; i < lineCount; ++i) SetCode(table, lines[i]);
  return table;
}

int LowCodeLinesOf(const ZETV4CSTableLine* lines, int lineCount, ZETV4CSTableLine** lowLines, int* lowLineCount) {
  *lowLines = nullptr;
  *lowLineCount = 0;
  BitSet<ZETV4CS_INVERSE_ENTRIES> hasLowCode = {};
  for (int i = 0; i < lineCount; ++i) {
    if (lines[i].code < ZETV4CS_SBCS_CODES) hasLowCode.Add(lines[i].ucs);
  }
  int count = 0;
  for (int i = 0; i < lineCount; ++i) count += hasLowCode.Has(lines[i].ucs) ? 1 : 0;
  if (count == 0) return 1;
  ZETV4CSTableLine* low = new (std::nothrow) ZETV4CSTableLine[count];
  if (low == nullptr) return 0;
  int kept = 0;
  for (int i = 0; i < lineCount; ++i) {
    if (hasLowCode.Has(lines[i].ucs)) low[kept++] = lines[i];
  }
  *lowLines = low;
  *lowLineCount = kept;
  return 1;
}

void MergeForwardPartner(unsigned short* table, const unsigned short* own, const ZETV4CSTableLine* partner,
                         int partnerCount) {
  std::memcpy(table, own, kLowCodesBytes);
  for (int i = 0; i < partnerCount; ++i) {
    if (partner[i].code < ZETV4CS_SBCS_CODES) table[partner[i].code] = partner[i].ucs;
  }
}

void MergeInversePartner(unsigned char* table, const unsigned char* own, const ZETV4CSTableLine* lowLines,
                         int lowLineCount, const ZETV4CSTableLine* partner, int partnerCount) {
  std::memcpy(table, own, kInverseBytes);
  BitSet<ZETV4CS_SBCS_CODES> partnerCodes = {};
  for (int i = 0; i < partnerCount; ++i) {
    if (partner[i].code < ZETV4CS_SBCS_CODES) partnerCodes.Add(partner[i].code);
  }
  // Each value that has a single-byte own code is worked out again from its
  // own lines, passing over codes whose meaning the partner now gives.
  for (int i = 0; i < lowLineCount; ++i) SetNoCode(table, lowLines[i].ucs);
  for (int i = 0; i < lowLineCount; ++i) {
    const ZETV4CSTableLine& line = lowLines[i];
    if (line.code >= ZETV4CS_SBCS_CODES || !partnerCodes.Has(line.code)) SetCode(table, line);
  }
  for (int i = 0; i < partnerCount; ++i) {
    if (partner[i].code < ZETV4CS_SBCS_CODES) SetCode(table, partner[i]);
  }
}

int MergeSlotPartner(int rank, TransTableHalf half, const char* partnerFile) {
  TransTableCacheLock lock;
  const TransTableVersion* newest = NewestTransTable(rank, half);
  if (newest == nullptr) return 0;
  const TransTableVersion* existing = nullptr;
  FindTransTable(ZETV4CSTransTableCacheState.slots[rank].file, half, partnerFile, &existing);
  if (existing != nullptr) return 1;
  ZETV4CSTableLine partner[ZETV4CS_PARTNER_LINES];
  int partnerCount = 0;
  if (partnerFile != nullptr && !ReadTableLinesFile(partnerFile, ZETV4CS_SBCS_CODES, partner, &partnerCount)) {
    return 0;
  }
  // Every version of a half shares the codes from 256 up; only the low codes
  // are worked out again, so the newest serves as the base.
  return half == kForwardHalf ? MergeForward(rank, *newest, partnerFile, partner, partnerCount)
                              : MergeInverse(rank, *newest, partnerFile, partner, partnerCount);
}
