// The library made ready for a case: its table files, its session, and the
// engine's state as the public conversions set it before they convert.
#ifndef ZETV4_BENCH_BENCHLIBRARYSETUP_H
#define ZETV4_BENCH_BENCHLIBRARYSETUP_H

#include <string>

#include "BenchInputs.h"

// Table files from the shipped reffiles/ unless ZETReffilesPath names others.
void UseShippedTableFiles();

// The locale service answers ansiCodePage ("1252", "932", ...) and the
// session is worked out afresh at the next conversion.
void UseSession(const char* ansiCodePage);

// The forward (inverse) table of the set loaded by number, as the field
// conversions load it, and the engine's flags for a conversion to UCS-2
// (to legacy text) without any restriction of single-byte values. False,
// with the reason, when the set's table files cannot be loaded.
bool PrepareEngineToUcs2(const BenchCodeSet& set, std::string* why);
bool PrepareEngineToLegacy(const BenchCodeSet& set, std::string* why);

#endif
