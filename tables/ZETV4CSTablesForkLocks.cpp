// Fork handlers of the tables layer. Before fork() they take the layer's
// locks in the order the loaders nest them: the cache's lock, held while
// table files are read, then the reference path's, taken during the search
// for a file. After it, parent and child each release them, so the child's
// first load finds them free. No lock of another layer is ever taken while
// one of these is held, so the layers' handlers may run in any order; the
// host's own locks, taken under the cache's lock while files are read, are
// its handlers' job, and those run after these because the host's libraries
// register theirs at their load, before this library's.
#include "tables/ZETV4CSTablesForkLocks.h"

#include <pthread.h>

#include <new>

#include "tables/ZETV4CSTableFile.h"
#include "tables/ZETV4CSTransTableCache.h"

namespace {

// The cache's lock is taken as a TransTableCacheLock, which counts it in the
// forking thread's depth: a thread that forks while it holds the lock (from
// a host file function a loader called) takes it again without waiting, and
// afterwards, in the parent and in the child, holds it as before.
alignas(TransTableCacheLock) thread_local unsigned char cacheLockAcrossFork[sizeof(TransTableCacheLock)];

void TakeTablesLocks() {
  new (cacheLockAcrossFork) TransTableCacheLock;
  ZETV4CSReferencePathState.mutex.lock();
}

void ReleaseTablesLocks() {
  ZETV4CSReferencePathState.mutex.unlock();
  std::launder(reinterpret_cast<TransTableCacheLock*>(cacheLockAcrossFork))->~TransTableCacheLock();
}

}  // namespace

int RegisterTablesForkHandlers() {
  return pthread_atfork(TakeTablesLocks, ReleaseTablesLocks, ReleaseTablesLocks) == 0 ? 1 : 0;
}
