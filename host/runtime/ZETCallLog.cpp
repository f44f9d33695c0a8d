// What the library called in the runtime, for tests to inspect. Logging is
// off until a test starts it (ResetModelStore, ClearCallLog), and each log is
// bounded, so that a process calling the runtime for ever does not grow.
#include "ZETRuntimeInternal.h"

namespace zethost {
namespace detail {

RuntimeState& Runtime() {
  static RuntimeState* state = new RuntimeState;  // outlives every static user
  return *state;
}

void NoteCallLocked(RuntimeState& runtime, const char* name) {
  CallLogState& log = runtime.log;
  if (log.callsSeen.size() < kCallLogLimit) log.callsSeen.emplace_back(name);
  else ++log.notLogged;
}

void NoteCall(const char* name) {
  RuntimeState& runtime = Runtime();
  if (!runtime.logging.load(std::memory_order_relaxed)) return;
  std::lock_guard<std::mutex> guard(runtime.lock);
  NoteCallLocked(runtime, name);
}

}  // namespace detail

const std::vector<DebugHookCall>& DebugHookCalls() { return detail::Runtime().log.debugHookCalls; }
const std::vector<ModdatCall>& ModdatCalls() { return detail::Runtime().log.moddatCalls; }
const std::vector<std::string>& CallsSeen() { return detail::Runtime().log.callsSeen; }

size_t CallsNotLogged() {
  detail::RuntimeState& runtime = detail::Runtime();
  std::lock_guard<std::mutex> guard(runtime.lock);
  return runtime.log.notLogged;
}

void ClearCallLog() {
  detail::RuntimeState& runtime = detail::Runtime();
  std::lock_guard<std::mutex> guard(runtime.lock);
  runtime.log = detail::CallLogState();
  runtime.logging.store(true, std::memory_order_relaxed);
}

void SetCallLogging(bool on) { detail::Runtime().logging.store(on, std::memory_order_relaxed); }

}  // namespace zethost
