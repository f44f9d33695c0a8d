// Operations shared between the parts of the foundation stand-in; not exported.
#ifndef ZETFOUNDATIONINTERNAL_H
#define ZETFOUNDATIONINTERNAL_H

#include <stddef.h>
#include <stdio.h>

#include <string>

#include "ZETSessionCodec.h"

namespace zethost {
namespace detail {

// The ANSI code page the locale service reports now, as decimal text; false
// when the service fails (no locale, "C", "POSIX", unknown locale, override).
bool AnsiCodePageText(std::string& codePage);
// Grows by one at every change of the locale service's override, so that
// whatever was worked out from its answer can see that it is stale.
unsigned LocaleGeneration();

// The codec of session text now (see ZETSessionCodec.h), kept for the life of
// the process; it follows the locale service's answer.
SessionTextCodec& SessionCodec();

// Opens the regular file a library path (UCS-2 units, Windows separators)
// names, for reading its bytes as they are: 0 with file set, -1 when the path
// cannot name a file (a NUL or a surrogate unit in it, or empty), -3 when it
// cannot be opened or is not a regular file. Never blocks on a FIFO.
long OpenRegularFile(const unsigned short* units, size_t count, FILE*& file);
// The whole content of the regular file path names (in the system's own
// encoding of names), when it holds at most maxBytes; false for anything else.
bool ReadRegularFile(const std::string& path, size_t maxBytes, std::string& content);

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
