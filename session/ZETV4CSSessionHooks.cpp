// Reset hooks of the static build: the session and the national code page
// back to their values at load. Tests call them with no other thread running.
#include "ZETV4CSInterop.h"
#include "ZETV5CSSession.h"
#include "session/ZETV4CSSessionState.h"

void ResetSessionState() {
  std::lock_guard<std::mutex> lock(ZETV5CSSessionStateData.initialising);
  for (char16_t& unit : ZETV5CSSession::_V5CSName) unit = u'\0';
  ZETV5CSSession::_V5CSV4Num = 0;
  ZETV5CSSession::_V5CSType = 0;
  ZETV5CSSession::_V5CSLang = 0;
  ZETV4StoreShared(ZETV5CSSession::_V5CSKeepKATAKANA, 0);
  ZETV5CSSessionStateData.initialised.store(0, std::memory_order_release);
}

void ResetInteropState() {
  std::lock_guard<std::mutex> lock(ZETV4CSInteropStateData.reading);
  ZETV4StoreShared(ZETV4CSInterop::Default_PV_Code_Page, 0);
}

void ResetSessionLayer() {
  ResetSessionState();
  ResetInteropState();
}
