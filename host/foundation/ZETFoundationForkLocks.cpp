// Fork handlers of the foundation stand-in: before fork() they take every
// lock of its parts, in the order the parts nest them, and after it parent
// and child each release them, so that a child's first table load or
// session text conversion finds them free.
//
// The session encoding's lock is held while the locale service is asked and
// codecs are opened: it comes first, with the codecs' pools. The open-file
// table, the settings and the trace channels are each locked alone.
//
// Registered at load: the library calls the file functions with its own
// locks held, so its handlers must run before these, and prepare handlers run
// in the reverse order of registration. This library is loaded, and its
// handlers registered, before any library that links against it.
#include <pthread.h>

#include "ZETFoundationInternal.h"

namespace {

using namespace zethost::detail;

void TakeFoundationLocks() {
  HoldSessionEncodingForFork();
  HoldLocaleServiceForFork();
  HoldOpenFilesForFork();
  HoldSettingsForFork();
  HoldTraceForFork();
}

void ReleaseFoundationLocks() {
  ReleaseTraceAfterFork();
  ReleaseSettingsAfterFork();
  ReleaseOpenFilesAfterFork();
  ReleaseLocaleServiceAfterFork();
  ReleaseSessionEncodingAfterFork();
}

[[maybe_unused]] const int registered =
    pthread_atfork(TakeFoundationLocks, ReleaseFoundationLocks, ReleaseFoundationLocks);

}  // namespace
