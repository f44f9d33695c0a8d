// Helpers shared by the stand-ins' tests: environment variables restored
// after a test (temporary directories: support/TemporaryDirectory.h).
#ifndef HOSTTESTSUPPORT_H
#define HOSTTESTSUPPORT_H

#include "support/Environment.h"
#include "support/TemporaryDirectory.h"

namespace hosttest {

// Sets (or unsets, with nullopt) a variable and puts the old value back.
using ScopedEnv = zetv4test::ScopedVariable;

}  // namespace hosttest

#endif
