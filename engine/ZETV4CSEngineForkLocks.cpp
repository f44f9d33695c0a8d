// Fork handlers of the engine: before fork() they take the locks of its
// memories of per-table work, after it parent and child each release them.
// Each is held only while its memory appends an entry, with no other lock
// taken meanwhile, so neither their order nor that of the layers' handlers
// matters.
#include "engine/ZETV4CSEngineForkLocks.h"

#include <pthread.h>

#include "engine/ZETV4CSInstanceState.h"

namespace {

void TakeEngineLocks() {
  ZETV4CSEngineLockState.derivedByteClasses.lock();
  ZETV4CSEngineLockState.preparedLookups.lock();
}

void ReleaseEngineLocks() {
  ZETV4CSEngineLockState.preparedLookups.unlock();
  ZETV4CSEngineLockState.derivedByteClasses.unlock();
}

}  // namespace

int RegisterEngineForkHandlers() {
  return pthread_atfork(TakeEngineLocks, ReleaseEngineLocks, ReleaseEngineLocks) == 0 ? 1 : 0;
}
