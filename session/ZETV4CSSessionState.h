// Process-wide state of the session code set and the national code page that
// is not part of the exported classes.
#ifndef ZETV4CSSESSIONSTATE_H
#define ZETV4CSSESSIONSTATE_H

struct ZETV5CSSessionState {
  int initialised;  // 1 once InitSession has run
};
extern ZETV5CSSessionState ZETV5CSSessionStateData;

// Static build only: back to the values at load.
void ResetSessionState();
void ResetInteropState();

#endif
