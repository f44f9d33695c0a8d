// The engine's process-wide statics, starting from their values at load.
// They are all the state the engine has: what the conversions derive from a
// table lives with the table (codec/ZETV4CSLoadedTable.h).
#include "ZETV4CSInstance.h"
#include "engine/ZETV4CSEngineAtLoad.h"

// Each initializer is a constant, so these values stand before any dynamic initializer runs. While
// _TransTable is null, V4CStoUCS2 returns 0; a table assigned here serves later calls on every
// thread until it is replaced.
unsigned short* ZETV4CSInstance::_TransTable = nullptr;
int ZETV4CSInstance::_TransTableSize = ZETV4CSEngineAtLoad.transTableSize;
unsigned char* ZETV4CSInstance::_TransTableInvers = nullptr;
int ZETV4CSInstance::_TransTableInversSize = ZETV4CSEngineAtLoad.transTableInversSize;
int ZETV4CSInstance::_TransTableRank = ZETV4CSEngineAtLoad.transTableRank;
int ZETV4CSInstance::_V4CSSRCNByteMax = ZETV4CSEngineAtLoad.byteMax;
int ZETV4CSInstance::_V4CSSRCBaseCoding = ZETV4CSEngineAtLoad.baseCoding;
int ZETV4CSInstance::_ISO646Only = ZETV4CSEngineAtLoad.iso646Only;
int ZETV4CSInstance::_V4CSKeepKATAKANA = ZETV4CSEngineAtLoad.keepKatakana;
int ZETV4CSInstance::_NODBCS = ZETV4CSEngineAtLoad.noDoubleByte;

// Copies nothing, so the target keeps its state and self-assignment is harmless.
ZETV4CSInstance& ZETV4CSInstance::operator=(const ZETV4CSInstance&) { return *this; }
