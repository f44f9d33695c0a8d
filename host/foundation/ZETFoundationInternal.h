// Operations shared between the parts of the foundation stand-in; not exported.
#ifndef ZETFOUNDATIONINTERNAL_H
#define ZETFOUNDATIONINTERNAL_H

#include <stddef.h>

#include <string>

namespace zethost {
namespace detail {

// The ANSI code page the locale service reports now, as decimal text; false
// when the service fails (no locale, "C", "POSIX", unknown locale, override).
bool AnsiCodePageText(std::string& codePage);
// Grows by one at every change of the locale service's override, so that
// whatever was worked out from its answer can see that it is stale.
unsigned LocaleGeneration();

class IconvCodec;
// The codec of session text now (see ZETIconvCodec.h), kept for the life of
// the process; it follows the locale service's answer.
IconvCodec& SessionCodec();

// Each part's locks, taken before fork() and released after it in parent
// and child (ZETFoundationForkLocks.cpp calls them in the order they nest).
// The session encoding's lock is held with every opened codec's pool lock.
void HoldSessionEncodingForFork();
void ReleaseSessionEncodingAfterFork();
void HoldLocaleServiceForFork();
void ReleaseLocaleServiceAfterFork();
// The open-file table's lock with the lock of every file in it.
void HoldOpenFilesForFork();
void ReleaseOpenFilesAfterFork();
void HoldSettingsForFork();
void ReleaseSettingsAfterFork();
void HoldTraceForFork();
void ReleaseTraceAfterFork();

}  // namespace detail
}  // namespace zethost

#endif
