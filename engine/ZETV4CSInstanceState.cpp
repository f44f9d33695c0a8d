// The engine's process-wide statics and their values at load.
#include "ZETV4CSInstance.h"

unsigned short* ZETV4CSInstance::_TransTable = nullptr;
int ZETV4CSInstance::_TransTableSize = 0;
unsigned char* ZETV4CSInstance::_TransTableInvers = nullptr;
int ZETV4CSInstance::_TransTableInversSize = 0;
int ZETV4CSInstance::_TransTableRank = 0;
int ZETV4CSInstance::_V4CSSRCNByteMax = 1;
int ZETV4CSInstance::_V4CSSRCBaseCoding = 4;
int ZETV4CSInstance::_ISO646Only = 0;
int ZETV4CSInstance::_V4CSKeepKATAKANA = 0;
int ZETV4CSInstance::_NODBCS = 0;

ZETV4CSInstance& ZETV4CSInstance::operator=(const ZETV4CSInstance&) { return *this; }
