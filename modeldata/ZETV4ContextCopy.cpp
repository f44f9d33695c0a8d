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

// crccop is handed the context itself, under its lock, so the copy it makes
// is of one set-up whole.
extern "C" int cvtoolu(void* destination) {
  if (!ZETV4ArgumentsGiven(destination)) return 1;
  return ZETV4WithContext([&](ZETV4ConversionContext& context) {
    return crccop(&context, &kContextBytes, destination, static_cast<size_t>(1));
  });
}

extern "C" int macupdt(void) {
  return ZETV4WithContext([](ZETV4ConversionContext& context) {
    return crccop(&context, &kContextBytes, &context, static_cast<size_t>(1));
  });
}

extern "C" void majact(const short* storeFlag, short* value) {
  if (!ZETV4ArgumentsGiven(storeFlag, value)) return;
  if (*storeFlag != 0)
    ZETV4ModelData.keptValue.store(*value, std::memory_order_relaxed);
  else
    *value = ZETV4ModelData.keptValue.load(std::memory_order_relaxed);
}
