// The model-data routines' process-wide storage and its values at load.
#include "modeldata/ZETV4ConversionContext.h"

const ZETV4ConversionContext ZETV4ContextAtLoad = {
    100, 0,      // headWord, conversionMode
    60, 2, 2,    // sourceSet, sourceRealFormat, sourceByteOrder
    60, 2, 2,    // targetSet, targetRealFormat, targetByteOrder
    -1, -1,      // presetFlag1, presetFlag2: true
    0, 0, 0,     // dbcsSessionFlag1, spareWord, dbcsSessionFlag2
    -1, 0, 0};   // presetByte1 true, presetByte2 false, v4ToV5 false

ZETV4ModelDataStorage ZETV4ModelData = {ZETV4ContextAtLoad, 0, {}, {}, {}, {}, {}, {}, {}};
