// What the library called in the runtime, for tests to inspect.
#include "ZETRuntimeInternal.h"

namespace zethost {
namespace detail {

CallLogState& CallLog() {
  static CallLogState* state = new CallLogState;  // outlives every static user
  return *state;
}

void NoteCall(const char* name) { CallLog().callsSeen.emplace_back(name); }

}  // namespace detail

const std::vector<DebugHookCall>& DebugHookCalls() { return detail::CallLog().debugHookCalls; }
const std::vector<ModdatCall>& ModdatCalls() { return detail::CallLog().moddatCalls; }
const std::vector<std::string>& CallsSeen() { return detail::CallLog().callsSeen; }

void ClearCallLog() {
  detail::CallLogState& log = detail::CallLog();
  log.debugHookCalls.clear();
  log.moddatCalls.clear();
  log.callsSeen.clear();
}

}  // namespace zethost
