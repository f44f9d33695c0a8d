// State of the legacy-runtime stand-in shared by its parts; not exported.
#ifndef ZETRUNTIMEINTERNAL_H
#define ZETRUNTIMEINTERNAL_H

#include <atomic>
#include <map>
#include <mutex>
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
  bool modelPresent = false;
  int modelBasic = 0;
};

struct CallLogState {
  std::vector<DebugHookCall> debugHookCalls;
  std::vector<ModdatCall> moddatCalls;
  std::vector<std::string> callsSeen;
  size_t moddatBytes = 0;  // kept in moddatCalls
  size_t notLogged = 0;    // calls past a log's bound since the last clear
};

// Everything the runtime's operations share. The library may call them from
// several threads: the store and the logs are guarded by one lock, and the
// two switches read on every call are atomic so that a call that logs
// nothing takes no lock.
struct RuntimeState {
  std::mutex lock;
  ModelStoreState store;  // guarded by lock
  CallLogState log;       // guarded by lock
  std::atomic<bool> logging{false};
  std::atomic<bool> crccopFailure{false};
};

RuntimeState& Runtime();

// Notes an operation in the call log when logging is on.
void NoteCall(const char* name);
// The same with the lock already held.
void NoteCallLocked(RuntimeState& runtime, const char* name);

}  // namespace detail
}  // namespace zethost

#endif
