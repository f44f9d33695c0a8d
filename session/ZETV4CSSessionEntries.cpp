// Procedural entry points of the session code set and the national code page
// for legacy model code: every argument by address. A null output argument
// is not written; the result still carries the value.
#include "ZETV4CSInterop.h"
#include "ZETV4DataAdminEntries.h"
#include "ZETV5CSSession.h"

namespace {

// Integers of the running session are little-endian (conversion-context code 2).
constexpr int kSessionIntegerByteOrder = 2;

int Hand(int value, int* out) {
  if (out != nullptr) *out = value;
  return value;
}

}  // namespace

extern "C" {

void initsess(void) { ZETV5CSSession::InitSession(); }

int getsessnum(int* n) { return Hand(ZETV5CSSession::GetSessionV4Num(), n); }

int getsesstype(int* t) { return Hand(ZETV5CSSession::GetSessionType(), t); }

int getsesslang(int* l) { return Hand(ZETV5CSSession::GetSessionLang(), l); }

// Records the answer as IsKeepKATAKANA does; a null argument names no set.
int getsesskeepkatakana(const int* v4Set) { return ZETV5CSSession::IsKeepKATAKANA(v4Set != nullptr ? *v4Set : 0); }

int getsessintcoding(int* c) { return Hand(kSessionIntegerByteOrder, c); }

int getpvdefaultcp(int* cp) { return Hand(ZETV4CSInterop::GetDefaultPVCP(), cp); }

}  // extern "C"
