// Reset hooks of the static build: the engine's statics as at load, and the
// engine with every layer below it.
#include "engine/ZETV4CSEngineAtLoad.h"
#include "engine/ZETV4CSEngineReset.h"
#include "engine/ZETV4CSInstanceAccess.h"
#include "engine/ZETV4CSLastSubstitutions.h"
#include "tables/ZETV4CSTablesReset.h"

void ZETV4CSInstanceAccess::ResetStatics() {
  // From here V4CStoUCS2 returns 0, even for empty text, until a table is assigned again.
  ZETV4CSInstance::_TransTable = nullptr;
  ZETV4CSInstance::_TransTableSize = ZETV4CSEngineAtLoad.transTableSize;
  ZETV4CSInstance::_TransTableInvers = nullptr;
  ZETV4CSInstance::_TransTableInversSize = ZETV4CSEngineAtLoad.transTableInversSize;
  ZETV4CSInstance::_TransTableRank = ZETV4CSEngineAtLoad.transTableRank;
  // Goes back to 1, not 0: V4CStoUCS2 refuses any value below 1.
  ZETV4CSInstance::_V4CSSRCNByteMax = ZETV4CSEngineAtLoad.byteMax;
  ZETV4CSInstance::_V4CSSRCBaseCoding = ZETV4CSEngineAtLoad.baseCoding;
  ZETV4CSInstance::_ISO646Only = ZETV4CSEngineAtLoad.iso646Only;
  ZETV4CSInstance::_V4CSKeepKATAKANA = ZETV4CSEngineAtLoad.keepKatakana;
  ZETV4CSInstance::_NODBCS = ZETV4CSEngineAtLoad.noDoubleByte;
  // The count is thread-local, so only the calling thread's goes back to 0.
  zetv4::SetLastSubstitutions(0);
}

void ResetEngineLayer() {
  // Comes first so that no static still points at a table when the layer below frees it.
  ZETV4CSInstanceAccess::ResetStatics();
  ResetTablesLayer();
}
