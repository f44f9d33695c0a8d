// The library made ready for a case: its table files, its session, and the
// engine's state as the public conversions set it before they convert.
#ifndef ZETV4_BENCH_BENCHLIBRARYSETUP_H
#define ZETV4_BENCH_BENCHLIBRARYSETUP_H

#include <string>

#include "BenchInputs.h"
#include "codec/ZETV4CSCodec.h"

// Table files from the shipped reffiles/ unless ZETReffilesPath names others.
void UseShippedTableFiles();

// The locale service answers ansiCodePage ("1252", "932", ...) and the
// session is worked out afresh at the next conversion.
void UseSession(const char* ansiCodePage);

// The codec of the set for the kernels, built as the field conversions build
// it from the forward (inverse) table loaded by number, for a conversion to
// UCS-2 (to legacy text) without any restriction of single-byte values.
// False, with the reason, when the set's table files cannot be loaded.
bool PrepareDecodeCodec(const BenchCodeSet& set, zetv4::DecodeCodec& codec, std::string* why);
bool PrepareEncodeCodec(const BenchCodeSet& set, zetv4::EncodeCodec& codec, std::string* why);

#endif
