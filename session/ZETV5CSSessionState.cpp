// Session values and the national code page, all zero at load.
#include "ZETV4CSInterop.h"
#include "ZETV5CSSession.h"
#include "session/ZETV4CSSessionForkLocks.h"
#include "session/ZETV4CSSessionState.h"

char16_t ZETV5CSSession::_V5CSName[16] = {};
int ZETV5CSSession::_V5CSV4Num = 0;
int ZETV5CSSession::_V5CSType = 0;
int ZETV5CSSession::_V5CSLang = 0;
int ZETV5CSSession::_V5CSKeepKATAKANA = 0;

ZETV5CSSessionState ZETV5CSSessionStateData = {};

int ZETV4CSInterop::Default_PV_Code_Page = 0;

ZETV4CSInteropState ZETV4CSInteropStateData = {};

// At load, beside the locks it guards: a registration is a few stores, and
// no thread can hold the locks before it is made.
[[maybe_unused]] const int ZETV4CSSessionForkHandlers = RegisterSessionForkHandlers();
