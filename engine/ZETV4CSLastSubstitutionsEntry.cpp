// The exported count of the calling thread's last substitutions.
#include <climits>

#include "ZETV4DataAdminEntries.h"
#include "engine/ZETV4CSLastSubstitutions.h"

extern "C" int ZETV4LastSubstitutions(void) {
  const size_t count = zetv4::LastSubstitutions();
  return count > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
}
