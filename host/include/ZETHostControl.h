// Controls of the foundation stand-in for tests, tools and demonstrations.
#ifndef ZETHOSTCONTROL_H
#define ZETHOSTCONTROL_H

#include <map>
#include <string>

#include "ZETFoundation.h"

namespace zethost {

// Locale service. By default the answer follows the environment (the first
// non-empty of LC_ALL, LC_CTYPE, LANG). An override answers with the given
// code-page text ("932", "", ...); a failing override makes the call fail.
ZETFOUNDATION_API void SetAnsiCodePageAnswer(const std::string& codePageText);
ZETFOUNDATION_API void SetAnsiCodePageFailure();
ZETFOUNDATION_API void ClearAnsiCodePageOverride();
// The ANSI code page the service reports now ("1252", ...), empty when it fails.
ZETFOUNDATION_API std::string CurrentAnsiCodePage();
// The iconv name of the session text's code page ("WINDOWS-1252", "CP932", "ASCII", ...).
ZETFOUNDATION_API std::string SessionTextEncoding();

// Settings repositories defined in memory take precedence over files.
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

// Number of files open now (to check that every handle is closed).
ZETFOUNDATION_API int OpenFileCount();

// UTF-8 text to UCS-2 units and back; invalid input becomes U+FFFD.
ZETFOUNDATION_API std::u16string Utf8ToUcs2(const std::string& utf8);
ZETFOUNDATION_API std::string Ucs2ToUtf8(const std::u16string& units);

}  // namespace zethost

#endif
