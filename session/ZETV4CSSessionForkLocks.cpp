// Fork handlers of the session layer: before fork() they take the session
// code set's lock and the national code page's, after it parent and child
// each release them. The two are never held together, and while either is
// held only the host is called (its locale service, its settings), whose
// handlers run after these: the host's libraries register theirs at their
// load, before this library's.
#include "session/ZETV4CSSessionForkLocks.h"

#include <pthread.h>

#include "session/ZETV4CSSessionState.h"

namespace {

void TakeSessionLocks() {
  ZETV5CSSessionStateData.initialising.lock();
  ZETV4CSInteropStateData.reading.lock();
}

void ReleaseSessionLocks() {
  ZETV4CSInteropStateData.reading.unlock();
  ZETV5CSSessionStateData.initialising.unlock();
}

}  // namespace

int RegisterSessionForkHandlers() {
  return pthread_atfork(TakeSessionLocks, ReleaseSessionLocks, ReleaseSessionLocks) == 0 ? 1 : 0;
}
