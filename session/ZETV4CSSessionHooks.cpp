// Reset hooks of the static build: the session and the national code page
// back to their values at load.
#include "ZETV4CSInterop.h"
#include "ZETV5CSSession.h"
#include "session/ZETV4CSSessionState.h"

void ResetSessionState() {
  for (char16_t& unit : ZETV5CSSession::_V5CSName) unit = u'\0';
  ZETV5CSSession::_V5CSV4Num = 0;
  ZETV5CSSession::_V5CSType = 0;
  ZETV5CSSession::_V5CSLang = 0;
  ZETV5CSSession::_V5CSKeepKATAKANA = 0;
  ZETV5CSSessionStateData = ZETV5CSSessionState{};
}

void ResetInteropState() { ZETV4CSInterop::Default_PV_Code_Page = 0; }
