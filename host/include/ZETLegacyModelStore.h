// The legacy-runtime stand-in's C++ API: build a model in memory, then see
// what the library did to it.
#ifndef ZETLEGACYMODELSTORE_H
#define ZETLEGACYMODELSTORE_H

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

// Empties the store: no records, no current model, blocks zeroed, logs cleared.
ZETLEGACY_API void ResetModelStore();

// A new record of the given type; returns its identifier (1, 2, ...).
ZETLEGACY_API int AddRecord(int type);
// Places bytes (a multiple of 8 long, padded with zeros otherwise) as the
// record's data under key, in the data block after 4 x decale[9]; returns
// the address in 8-byte steps from 1.
ZETLEGACY_API int SetRecordData(int identifier, int key0, int key1, const std::vector<unsigned char>& bytes);
// The record's data under key as they stand in the data block.
ZETLEGACY_API std::vector<unsigned char> RecordData(int identifier, int key0, int key1);
// Makes moddat fail with this error code (0: succeed).
ZETLEGACY_API void SetModdatFailure(int error);

// Current model for igraplus: present or not, and what GetBasic answers.
ZETLEGACY_API void SetCurrentModel(bool present, int basic = 0);

ZETLEGACY_API const std::vector<DebugHookCall>& DebugHookCalls();
ZETLEGACY_API const std::vector<ModdatCall>& ModdatCalls();
// Names of the runtime operations called, in order ("igraplus", "dectol", ...).
ZETLEGACY_API const std::vector<std::string>& CallsSeen();
ZETLEGACY_API void ClearCallLog();
// Makes crccop fail (return 1) from now on, or succeed again.
ZETLEGACY_API void SetCrccopFailure(bool fail);

}  // namespace zethost

#endif
