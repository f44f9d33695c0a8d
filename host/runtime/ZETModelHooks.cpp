// Hooks the model-data routines call around their conversions: the conversion
// debug hook and the tolerance hooks. They only note what they were given.
#include "ZETRuntimeInternal.h"

extern "C" {

int cvtdbg_set(const void* array, const int* byteCount, const char* tag, int* status, size_t, ...) {
  zethost::detail::NoteCall("cvtdbg_set");
  zethost::DebugHookCall call;
  call.array = array;
  call.byteCount = byteCount != nullptr ? *byteCount : 0;
  call.tag = tag != nullptr ? *tag : '\0';
  call.status = status;
  call.statusAtCall = status != nullptr ? *status : 0;
  zethost::detail::CallLog().debugHookCalls.push_back(call);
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
