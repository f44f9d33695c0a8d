// Reset hook of the static build: the model-data storage as at load.
#include "modeldata/ZETV4ConversionContext.h"

void ResetModelDataStorage() {
  ZETV4ModelData = ZETV4ModelDataStorage{};
  ZETV4ModelData.context = ZETV4ContextAtLoad;
}
