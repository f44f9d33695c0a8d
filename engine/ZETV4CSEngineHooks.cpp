// Reset hook of the static build: the engine's statics as at load.
#include "engine/ZETV4CSByteClasses.h"
#include "engine/ZETV4CSInstanceAccess.h"
#include "engine/ZETV4CSLastSubstitutions.h"
#include "engine/ZETV4CSPreparedLookups.h"

void ZETV4CSInstanceAccess::ResetStatics() {
  ZETV4CSInstance::_TransTable = nullptr;
  ZETV4CSInstance::_TransTableSize = 0;
  ZETV4CSInstance::_TransTableInvers = nullptr;
  ZETV4CSInstance::_TransTableInversSize = 0;
  ZETV4CSInstance::_TransTableRank = 0;
  ZETV4CSInstance::_V4CSSRCNByteMax = 1;
  ZETV4CSInstance::_V4CSSRCBaseCoding = 4;
  ZETV4CSInstance::_ISO646Only = 0;
  ZETV4CSInstance::_V4CSKeepKATAKANA = 0;
  ZETV4CSInstance::_NODBCS = 0;
  zetv4::ForgetDerivedByteClasses();
  zetv4::ForgetPreparedLookups();
  zetv4::SetLastSubstitutions(0);
}
