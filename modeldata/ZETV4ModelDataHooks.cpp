// Reset hooks of the static build: the model-data storage as at load, and the
// whole library.
#include "engine/ZETV4CSEngineReset.h"
#include "modeldata/ZETV4ConversionContext.h"
#include "modeldata/ZETV4WorkingStorage.h"

void ResetModelDataStorage() {
  std::lock_guard<std::mutex> lock(ZETV4ContextLock);
  ZETV4ModelData.context = ZETV4ContextAtLoad;
  ZETV4ModelData.keptValue.store(0, std::memory_order_relaxed);
  ZETV4Working = ZETV4WorkingStorage{};
}

void ResetModelDataLayer() {
  ResetModelDataStorage();
  ResetEngineLayer();
}
