// The legacy-runtime stand-in's C++ API: build a model in memory, then see
// what the library did to it.
//
// Every operation of the runtime, and every function here, may be called from
// any thread. The logs are handed out by reference: read them while no other
// thread calls into the runtime.
#ifndef ZETLEGACYMODELSTORE_H
#define ZETLEGACYMODELSTORE_H

#include <stddef.h>

#include <string>
#include <vector>

#include "ZETLegacyRuntime.h"

namespace zethost {

struct DebugHookCall {
  const void* array;
  int byteCount;
  char tag;
  int* status;
  int statusAtCall;
};

struct ModdatCall {
  int identifier;
  int key[2];
  int length;                        // in 8-byte steps
  std::vector<unsigned char> bytes;  // what was written back
  int address;
};

// Empties the store: no records, no current model, blocks zeroed, crccop
// succeeding, logs cleared and logging on.
ZETLEGACY_API void ResetModelStore();

// A new record of the given type; returns its identifier (1, 2, ...).
ZETLEGACY_API int AddRecord(int type);
// Places bytes (a multiple of 8 long, padded with zeros otherwise) as the
// record's data under key, in the data block after 4 x decale[9]; returns
// the address in 8-byte steps from 1, or 0 for an unknown record, a decale[9]
// outside the block or a full block. Each placement takes a fresh area after
// the previous ones (set decale[9] first); placing data under a key again
// moves them to the new area. The area's size bounds what moddat may write
// back: moddat does not relocate.
ZETLEGACY_API int SetRecordData(int identifier, int key0, int key1, const std::vector<unsigned char>& bytes);
// The record's data under key as they stand in the data block.
ZETLEGACY_API std::vector<unsigned char> RecordData(int identifier, int key0, int key1);
// Reasons moddat gives in its error argument (0: written back).
enum ModdatError {
  ModdatNoRecord = 1,      // no record of that identifier
  ModdatNoData = 2,        // the record has no data under the key
  ModdatTooLong = 3,       // length exceeds the area the data were placed in
  ModdatBadArgument = 4,   // a null argument or a negative length
  ModdatOutsideBlock = 5,  // decale[9] moved the area out of the data block
};

// Makes moddat fail with this error code (0: succeed).
ZETLEGACY_API void SetModdatFailure(int error);

// Current model for igraplus: present or not, and what GetBasic answers.
ZETLEGACY_API void SetCurrentModel(bool present, int basic = 0);

ZETLEGACY_API const std::vector<DebugHookCall>& DebugHookCalls();
ZETLEGACY_API const std::vector<ModdatCall>& ModdatCalls();
// Logging of the runtime's calls is off when the process starts, so that a
// program running on the stand-in does not grow with every call it makes.
// ResetModelStore and ClearCallLog empty the logs and turn logging on;
// SetCallLogging turns it on or off and keeps what was logged. Each log keeps
// its first kCallLogLimit entries after a clear (moddat's log also at most
// kModdatLogBytes of written-back bytes); later calls are only counted.
constexpr size_t kCallLogLimit = 4096;
constexpr size_t kModdatLogBytes = 16u << 20;
// Names of the runtime operations called, in order ("igraplus", "dectol", ...).
ZETLEGACY_API const std::vector<std::string>& CallsSeen();
ZETLEGACY_API void ClearCallLog();
ZETLEGACY_API void SetCallLogging(bool on);
// Log entries dropped since the last clear because a log was full.
ZETLEGACY_API size_t CallsNotLogged();
// Makes crccop fail (return 1) from now on, or succeed again.
ZETLEGACY_API void SetCrccopFailure(bool fail);

}  // namespace zethost

#endif
