// Fork handlers of the legacy-runtime stand-in: its one lock, over the model
// store and the call logs, taken before fork() and released after it in
// parent and child. Registered at load, before any library that links
// against the runtime registers its own, so that their handlers (which may
// hold a lock of theirs while they call the runtime) take theirs first.
#include <pthread.h>

#include "ZETRuntimeInternal.h"

namespace {

void TakeRuntimeLock() { zethost::detail::Runtime().lock.lock(); }

void ReleaseRuntimeLock() { zethost::detail::Runtime().lock.unlock(); }

[[maybe_unused]] const int registered = pthread_atfork(TakeRuntimeLock, ReleaseRuntimeLock, ReleaseRuntimeLock);

}  // namespace
