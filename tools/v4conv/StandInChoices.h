// --substitute and --newline of decode and encode: what stands for a code or
// character the set cannot hold, and what EBCDIC NL is; the codecs carry
// them out (codec/ZETV4CSCodecOptions.h).
#ifndef V4CONV_STANDINCHOICES_H
#define V4CONV_STANDINCHOICES_H

#include <string>

#include "CommandLine.h"
#include "LegacySet.h"
#include "codec/ZETV4CSCodec.h"  // its options

namespace v4conv {

struct StandInChoices {
  zetv4::Substitute substitute = zetv4::Substitute::LowLine;
  zetv4::NewLine newLine = zetv4::NewLine::AsTable;
};

// From the options; false with a usage error for a value that is not one of
// the choices, or --newline lf for a set that is not EBCDIC.
bool ChooseStandIns(const ParsedOptions& options, const LegacySet& set, StandInChoices& choices, std::string& error);

}  // namespace v4conv

#endif
