// Process-wide state of the engine beyond the ZETV4CSInstance statics: the
// locks of its memories of per-table work, kept here with the rest of the
// layer's state so that the layer's fork handlers reach every one of them.
#ifndef ZETV4CSINSTANCESTATE_H
#define ZETV4CSINSTANCESTATE_H

#include <mutex>

struct ZETV4CSEngineLocks {
  std::mutex derivedByteClasses;  // appends to the memory of derived byte classes (ZETV4CSByteClasses.cpp)
  std::mutex preparedLookups;     // appends to the memory of prepared tables (ZETV4CSPreparedLookups.cpp)
};
extern ZETV4CSEngineLocks ZETV4CSEngineLockState;

#endif
