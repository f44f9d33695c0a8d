// Reading set-up of a legacy model after a scan of its language records: a
// record naming a double-byte language turns a single-byte source set into
// that language's set, and in a session with a language group the records
// carrying the update flag have it cleared and are stored back.
#include <stdint.h>
#include <string.h>

#include <memory>
#include <new>

#include "ZETLegacyRuntime.h"
#include "ZETV4DataAdminEntries.h"
#include "modeldata/ZETV4ConversionContext.h"
#include "modeldata/ZETV4EntryArguments.h"
#include "modeldata/ZETV4WorkingStorage.h"

namespace {


// Selects a model record's language data.
constexpr int kLanguageKey[2] = {156, 39029};
constexpr int kZero = 0;
constexpr int kCurrentModel = 1;  // igraplus: the current model's entity

constexpr int kStepBytes = 8;
constexpr int kFirstRecordTypeWithoutLanguage = 128;
// Words 0 to 2 of the language data are read: 12 bytes.
constexpr int64_t kLanguageDataBytesRead = 12;
constexpr int kLanguageWordOffset = 8;
constexpr uint32_t kLanguageGroupMask = 0x3F;
constexpr uint32_t kUpdateFlag = 0x40;

// A flagged record could not be copied for its write-back.
constexpr int kWriteBackNotPrepared = 1;

struct LanguageSetRule {
  int languageGroup;
  int singleByteSet;
  int languageSet;
};
constexpr LanguageSetRule kLanguageSetRules[] = {
    {1, 1, 12},   // ASCII-PV -> ASCII-PV-KJI
    {1, 3, 13},   // ASCII-JP -> ASCII-JP-KJI
    {2, 1, 14},   // ASCII-PV -> ASCII-PV-HGL
    {3, 1, 15},   // ASCII-PV -> ASCII-PV-TWN
    {4, 1, 82},   // ASCII-PV -> EUC-CN
};

int LanguageSet(int set, uint32_t languageGroup) {
  for (const LanguageSetRule& rule : kLanguageSetRules)
    if (static_cast<uint32_t>(rule.languageGroup) == languageGroup && rule.singleByteSet == set)
      return rule.languageSet;
  return set;
}

uint32_t LoadWord(const unsigned char* at) {
  uint32_t word;
  memcpy(&word, at, sizeof word);
  return word;
}

void StoreWord(unsigned char* at, uint32_t word) { memcpy(at, &word, sizeof word); }

// The record's language data in the data block, or null when they are
// shorter than the words read or the runtime's address and length put them
// outside the block. Everything is worked out in 64 bits.
unsigned char* LanguageData(int address, int length) {
  const int64_t bytes = int64_t{kStepBytes} * length;
  if (bytes < kLanguageDataBytesRead) return nullptr;
  const int64_t base = decale[9];
  if (base < 0 || base > ZET_DATA_BLOCK_BYTES / 4 || address < 1) return nullptr;
  const int64_t first = 4 * base + int64_t{kStepBytes} * (address - 1);
  if (first > ZET_DATA_BLOCK_BYTES || bytes > ZET_DATA_BLOCK_BYTES - first) return nullptr;
  return data + first;
}

// Stores the record back with its update flag cleared. The data go through a
// buffer of their own size, the working buffer when they fit it. The flag is
// cleared in the language word as the model holds it, in the model's order.
int WriteBackWithoutFlag(const unsigned char* recordData, bool reversed, int* error) {
  auto& scan = ZETV4Working.language;
  const int byteCount = kStepBytes * scan.length;  // fits: the data lie in the block
  std::unique_ptr<unsigned char[]> ownBuffer;
  unsigned char* buffer = scan.recordBuffer;
  if (byteCount > static_cast<int>(sizeof scan.recordBuffer)) {
    ownBuffer.reset(new (std::nothrow) unsigned char[byteCount]);
    buffer = ownBuffer.get();
  }
  if (buffer == nullptr || crccop(recordData, &byteCount, buffer) == 1) {
    *error = kWriteBackNotPrepared;
    return 1;
  }

  uint32_t word = LoadWord(buffer + kLanguageWordOffset);
  if (reversed) word = __builtin_bswap32(word);
  word &= ~kUpdateFlag;
  if (reversed) word = __builtin_bswap32(word);
  StoreWord(buffer + kLanguageWordOffset, word);

  return moddat(&scan.recordIdentifier, kLanguageKey, &scan.length, buffer, &kZero, &scan.address, error);
}

}  // namespace

extern "C" ZETV4_API int verlng(const int* markWord, const int* platformKind, const int* byteOrder, int* mode,
                                int* error) {
  if (!ZETV4ArgumentsGiven(markWord, platformKind, byteOrder, mode, error)) return 1;
  auto& scan = ZETV4Working.language;
  scan.keptByteOrder = *byteOrder;
  *mode = 0;
  scan.recordIdentifier = 0;
  *error = 0;

  if (trcitm(platformKind, markWord, &scan.set, &scan.realFormat, error) == 1) return 1;

  initsess();
  getsesslang(&scan.sessionLang);
  getsessintcoding(&scan.sessionIntCoding);
  const bool reversed = ZETV4ByteOrdersDiffer(scan.keptByteOrder, scan.sessionIntCoding);

  while (reclsu(&scan.recordIdentifier, &scan.recordIdentifier, &scan.recordType, &scan.recordOther) != 1) {
    if (scan.recordType >= kFirstRecordTypeWithoutLanguage) continue;
    if (adres1(&scan.recordIdentifier, kLanguageKey, &scan.address, &scan.length) == 1) continue;
    const unsigned char* recordData = LanguageData(scan.address, scan.length);
    if (recordData == nullptr) continue;

    uint32_t languageWord = LoadWord(recordData + kLanguageWordOffset);
    if (reversed) languageWord = __builtin_bswap32(languageWord);
    scan.languageWord = static_cast<int>(languageWord);
    if (LoadWord(recordData) == 0) continue;

    if ((languageWord & kUpdateFlag) == 0) {
      scan.set = LanguageSet(scan.set, languageWord & kLanguageGroupMask);
      continue;
    }
    if (scan.sessionLang == 0) continue;
    if (WriteBackWithoutFlag(recordData, reversed, error) == 1) return 1;
  }

  return trcinit(&scan.set, &scan.realFormat, &scan.keptByteOrder, mode, error) == 1 ? 1 : 0;
}

ZETV4_API void cvtoolw(int markWord, int platformKind, int byteOrder, int& mode, int& error) {
  error = 1;
  const bool knownKind = platformKind == 1 || platformKind == 2;
  const bool knownOrder = byteOrder == ZETV4_BYTE_ORDER_BIG || byteOrder == ZETV4_BYTE_ORDER_LITTLE;
  if (!knownKind || !knownOrder) return;

  VELTAEntity* entity = nullptr;  // not used; the runtime expects the call
  igraplus(&kCurrentModel, &entity);
  verlng(&markWord, &platformKind, &byteOrder, &mode, &error);
}
