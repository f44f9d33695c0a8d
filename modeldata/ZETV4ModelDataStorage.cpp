// The model-data routines' storage: the shared context and its values at
// load, and each thread's working values (all zero when the thread starts).
#include "modeldata/ZETV4ConversionContext.h"
#include "modeldata/ZETV4ModelDataForkLocks.h"
#include "modeldata/ZETV4WorkingStorage.h"

const ZETV4ConversionContext ZETV4ContextAtLoad = {
    100, 0,      // headWord, conversionMode
    60, 2, 2,    // sourceSet, sourceRealFormat, sourceByteOrder
    60, 2, 2,    // targetSet, targetRealFormat, targetByteOrder
    -1, -1,      // presetFlag1, presetFlag2: true
    0, 0, 0,     // dbcsSessionFlag1, spareWord, dbcsSessionFlag2
    -1, 0, 0};   // presetByte1 true, presetByte2 false, v4ToV5 false

ZETV4ModelDataStorage ZETV4ModelData = {ZETV4ContextAtLoad, 0};
std::mutex ZETV4ContextLock;

// At load, beside the lock it guards: a registration is a few stores, and
// no thread can hold the lock before it is made.
[[maybe_unused]] const int ZETV4ModelDataForkHandlers = RegisterModelDataForkHandlers();

__thread ZETV4WorkingStorage ZETV4Working = {};
