// Handing the conversion context to the legacy model code, and the one
// 16-bit value that majact keeps for it.
#include <stddef.h>

#include "ZETLegacyRuntime.h"
#include "ZETV4DataAdminEntries.h"
#include "modeldata/ZETV4ConversionContext.h"
#include "modeldata/ZETV4EntryArguments.h"

namespace {

const int kContextBytes = ZETV4_CONVERSION_CONTEXT_BYTES;
static_assert(sizeof(ZETV4ConversionContext) == ZETV4_CONVERSION_CONTEXT_BYTES, "cvtoolu hands out the whole context");

}  // namespace

extern "C" int cvtoolu(void* destination) {
  if (!ZETV4ArgumentsGiven(destination)) return 1;
  return crccop(&ZETV4ModelData.context, &kContextBytes, destination, static_cast<size_t>(1));
}

extern "C" int macupdt(void) {
  return crccop(&ZETV4ModelData.context, &kContextBytes, &ZETV4ModelData.context, static_cast<size_t>(1));
}

extern "C" void majact(const short* storeFlag, short* value) {
  if (!ZETV4ArgumentsGiven(storeFlag, value)) return;
  if (*storeFlag != 0)
    ZETV4ModelData.keptValue = *value;
  else
    *value = ZETV4ModelData.keptValue;
}
