// Controls of the foundation stand-in for tests, tools and demonstrations.
//
// Every function of the stand-in, here and in ZETFoundation.h, may be called
// from any thread. A ZETUnicodeString object is used by one thread at a time
// (ConvertToChar builds its text on demand); distinct strings are
// independent. A change of the locale service's answer is seen whole by each
// conversion: it runs in the old code page or the new one.
//
// Session text (ZETUnicodeString's 8-bit form) is in the ANSI code page the
// locale service reports: on Linux 874, 932, 936, 949, 950 and 1250 to 1258 as
// their Windows code pages through glibc iconv; no answer or any other page:
// ASCII. On Windows any page the system converts, through its own tables.
// Bytes that do not decode become U+FFFD (one per byte that starts them), as
// do characters outside the BMP, which UCS-2 cannot hold; units that do not
// encode, surrogates among them, become "?".
#ifndef ZETHOSTCONTROL_H
#define ZETHOSTCONTROL_H

#include <map>
#include <string>

#include "ZETFoundation.h"

namespace zethost {

// Locale service.
#ifndef _WIN32
// On Linux the stand-in is the locale service. By default the answer follows
// the environment (the first non-empty of LC_ALL, LC_CTYPE, LANG), read at
// every call. An override answers with the given code-page text ("932", "",
// ...); a failing override makes the call fail. The session text's code page
// is worked out from the answer at first use and again after each of these
// three calls, so after changing the environment call
// ClearAnsiCodePageOverride to follow it.
ZETFOUNDATION_API void SetAnsiCodePageAnswer(const std::string& codePageText);
ZETFOUNDATION_API void SetAnsiCodePageFailure();
#endif
// Windows has its own locale service, which no override can change: the
// session text's code page is worked out from the thread locale at first use
// and again when ClearAnsiCodePageOverride is called, from the locale of the
// thread that calls it (set it with SetThreadLocale first). On Linux it drops
// the override and follows the environment again.
ZETFOUNDATION_API void ClearAnsiCodePageOverride();
// The ANSI code page the service reports now ("1252", ...), empty when it fails.
ZETFOUNDATION_API std::string CurrentAnsiCodePage();
// The iconv name of the session text's code page ("WINDOWS-1252", "CP932", "ASCII", ...).
ZETFOUNDATION_API std::string SessionTextEncoding();

// Settings repository NAME is the file NAME.settings in the directory named by
// ZETSettingsPath, read when it is a regular file (also through a symbolic
// link) of at most 1 MiB; anything else (a FIFO, a device, a larger file)
// is no repository, so that GetRepository never blocks or grows without end.
// Settings repositories defined in memory take precedence over files. A
// repository handed out by GetRepository stays valid for the life of the
// process; the next GetRepository of its name refreshes its entries.
ZETFOUNDATION_API void SetMemoryRepository(const std::string& name, const std::map<std::string, std::string>& entries);
ZETFOUNDATION_API void RemoveMemoryRepository(const std::string& name);
ZETFOUNDATION_API void ClearMemoryRepositories();

// Trace channels made so far and destroyed so far, and the last arguments.
struct TraceRecord {
  std::string name, text, output;
  int mode = 0;
  int size = 0;
};
ZETFOUNDATION_API int TraceObjectsCreated();
ZETFOUNDATION_API int TraceObjectsDestroyed();
ZETFOUNDATION_API TraceRecord LastTrace();

// Number of files open now (to check that every handle is closed). ZETFOpen
// answers -1 for a null or empty path, or one holding a NUL or a surrogate
// unit (no file has that name), -2 for a mode other than "r", -3 when the
// file cannot be opened or is not a regular file.
ZETFOUNDATION_API int OpenFileCount();

// UTF-8 text to UCS-2 units and back, in the replacing mode of ZETUtf8.h: one
// U+FFFD per maximal ill-formed subpart, per character outside the BMP and
// per surrogate unit.
ZETFOUNDATION_API std::u16string Utf8ToUcs2(const std::string& utf8);
ZETFOUNDATION_API std::string Ucs2ToUtf8(const std::u16string& units);

}  // namespace zethost

#endif
