// Fork handlers of the model-data layer: before fork() they take the
// context's lock, after it parent and child each release it. While it is
// held only the legacy runtime is called (crccop), whose handlers run after
// these: the runtime registers them at its load, before this library's.
#include "modeldata/ZETV4ModelDataForkLocks.h"

#include <pthread.h>

#include "modeldata/ZETV4ConversionContext.h"

namespace {

void TakeContextLock() { ZETV4ContextLock.lock(); }

void ReleaseContextLock() { ZETV4ContextLock.unlock(); }

}  // namespace

int RegisterModelDataForkHandlers() {
  return pthread_atfork(TakeContextLock, ReleaseContextLock, ReleaseContextLock) == 0 ? 1 : 0;
}
