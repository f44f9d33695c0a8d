// State of the legacy-runtime stand-in shared by its parts; not exported.
#ifndef ZETRUNTIMEINTERNAL_H
#define ZETRUNTIMEINTERNAL_H

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ZETLegacyModelStore.h"

namespace zethost {
namespace detail {

// Data of a record under one key: where it stands in the data block and how
// much of its area it fills, both in 8-byte steps.
struct RecordArea {
  int address = 0;   // from 1, relative to byte 4 x decale[9]
  int capacity = 0;  // steps reserved for it
  int length = 0;    // steps of data
};

struct Record {
  int type = 0;
  std::map<std::pair<int, int>, RecordArea> areas;  // by key
};

struct ModelStoreState {
  std::map<int, Record> records;  // by identifier
  int nextIdentifier = 1;
  size_t nextFreeByte = 0;  // in the data block; areas are never reused
  int moddatFailure = 0;
  bool crccopFailure = false;
  bool modelPresent = false;
  int modelBasic = 0;
};

struct CallLogState {
  std::vector<DebugHookCall> debugHookCalls;
  std::vector<ModdatCall> moddatCalls;
  std::vector<std::string> callsSeen;
};

ModelStoreState& ModelStore();
CallLogState& CallLog();
// Notes an operation in the call log.
void NoteCall(const char* name);

}  // namespace detail
}  // namespace zethost

#endif
