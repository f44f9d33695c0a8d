// The legacy system library's byte copy. Source and destination may overlap.
#include <string.h>

#include "ZETRuntimeInternal.h"

extern "C" int crccop(const void* source, const int* count, void* destination, ...) {
  zethost::detail::NoteCall("crccop");
  if (zethost::detail::Runtime().crccopFailure.load(std::memory_order_relaxed)) return 1;
  if (source == nullptr || count == nullptr || destination == nullptr || *count < 0) return 1;
  memmove(destination, source, static_cast<size_t>(*count));
  return 0;
}

namespace zethost {

void SetCrccopFailure(bool fail) { detail::Runtime().crccopFailure.store(fail, std::memory_order_relaxed); }

}  // namespace zethost
