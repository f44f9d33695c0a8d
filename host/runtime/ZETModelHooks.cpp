// Hooks the model-data routines call around their conversions: the conversion
// debug hook and the tolerance hooks. They only note what they were given.
#include "ZETRuntimeInternal.h"

extern "C" {

int cvtdbg_set(const void* array, const int* byteCount, const char* tag, int* status, size_t, ...) {
  zethost::detail::RuntimeState& runtime = zethost::detail::Runtime();
  if (!runtime.logging.load(std::memory_order_relaxed)) return 0;
  zethost::DebugHookCall call;
  call.array = array;
  call.byteCount = byteCount != nullptr ? *byteCount : 0;
  call.tag = tag != nullptr ? *tag : '\0';
  call.status = status;
  call.statusAtCall = status != nullptr ? *status : 0;
  std::lock_guard<std::mutex> guard(runtime.lock);
  zethost::detail::NoteCallLocked(runtime, "cvtdbg_set");
  std::vector<zethost::DebugHookCall>& calls = runtime.log.debugHookCalls;
  if (calls.size() < zethost::kCallLogLimit) calls.push_back(call);
  else ++runtime.log.notLogged;
  return 0;
}

int dectol(int*) {
  zethost::detail::NoteCall("dectol");
  return 0;
}

int coptol(void) {
  zethost::detail::NoteCall("coptol");
  return 0;
}

}  // extern "C"
