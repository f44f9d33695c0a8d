// Process-wide state of the session code set and the national code page that
// is not part of the exported classes: what guards the exported values.
//
// The session values are written once, by the first InitSession, before the
// initialised flag is raised, and only read after it: a reader that sees the
// flag sees them whole. The exported ints that keep changing afterwards
// (_V5CSKeepKATAKANA, Default_PV_Code_Page) keep their plain int type, which
// callers link against, and the library reads and writes them atomically.
#ifndef ZETV4CSSESSIONSTATE_H
#define ZETV4CSSESSIONSTATE_H

#include <atomic>
#include <mutex>

struct ZETV5CSSessionState {
  std::atomic<int> initialised;  // 1 once InitSession has set the session values
  std::mutex initialising;       // one thread works them out; the others wait for it
};
extern ZETV5CSSessionState ZETV5CSSessionStateData;

struct ZETV4CSInteropState {
  std::mutex reading;  // one caller at a time reads the setting and stores what it read
};
extern ZETV4CSInteropState ZETV4CSInteropStateData;

// An exported int that other threads may write at the same time.
inline int ZETV4LoadShared(const int& value) { return __atomic_load_n(&value, __ATOMIC_RELAXED); }
inline void ZETV4StoreShared(int& value, int newValue) { __atomic_store_n(&value, newValue, __ATOMIC_RELAXED); }

// Static build only: back to the values at load.
void ResetSessionState();
void ResetInteropState();
// Static build only: the session layer whole (session code set and national
// code page; the catalogue below it holds no state), for tests, fuzzers and
// benchmarks.
void ResetSessionLayer();

#endif
