// Per calling thread: a conversion on one thread never changes the count
// another thread reads.
#include "engine/ZETV4CSLastSubstitutions.h"

namespace zetv4 {

namespace {
thread_local size_t lastSubstitutions = 0;
}  // namespace

size_t LastSubstitutions() { return lastSubstitutions; }
void SetLastSubstitutions(size_t count) { lastSubstitutions = count; }

}  // namespace zetv4
