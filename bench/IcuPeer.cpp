/*
 * Converts whole texts through one ICU converter, or, when built without ICU, offers the same
 * class with every conversion failing. Callers check ok() first, as the conversions use the
 * converter unchecked.
 */
#include "IcuPeer.h"

#if defined(ZETV4_BENCH_HAVE_ICU)
#include <unicode/ucnv.h>

IcuPeer::IcuPeer(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  _converter = ucnv_open(name, &status);
  if (U_FAILURE(status)) {
    if (_converter != nullptr) ucnv_close(_converter);
    _converter = nullptr;
    _error = std::string("ICU has no converter ") + name + ": " + u_errorName(status);
  }
}

IcuPeer::~IcuPeer() {
  if (_converter != nullptr) ucnv_close(_converter);
}

long IcuPeer::ToUnicode(const char* input, size_t inputBytes, char16_t* output, size_t outputUnits) {
  ucnv_resetToUnicode(_converter);
  UErrorCode status = U_ZERO_ERROR;
  const char* source = input;
  UChar* target = reinterpret_cast<UChar*>(output);
  // The flush argument is true because the input is complete. ICU moves target forward, so its
  // distance from output is the count written; a full buffer is a failure and gives -1.
  ucnv_toUnicode(_converter, &target, target + outputUnits, &source, input + inputBytes, nullptr, true, &status);
  if (U_FAILURE(status)) return -1;
  return static_cast<long>(target - reinterpret_cast<UChar*>(output));
}

long IcuPeer::FromUnicode(const char16_t* input, size_t inputUnits, char* output, size_t outputBytes) {
  ucnv_resetFromUnicode(_converter);
  UErrorCode status = U_ZERO_ERROR;
  const UChar* source = reinterpret_cast<const UChar*>(input);
  char* target = output;
  // ICU's default callback substitutes unmappable characters, so these do not give -1.
  ucnv_fromUnicode(_converter, &target, output + outputBytes, &source, source + inputUnits, nullptr, true, &status);
  if (U_FAILURE(status)) return -1;
  return static_cast<long>(target - output);
}

#else

// _converter keeps its null initialiser, so ok() is false.
IcuPeer::IcuPeer(const char*) : _error("ICU not installed (libicu-dev)") {}
IcuPeer::~IcuPeer() = default;
long IcuPeer::ToUnicode(const char*, size_t, char16_t*, size_t) { return -1; }
long IcuPeer::FromUnicode(const char16_t*, size_t, char*, size_t) { return -1; }

#endif
