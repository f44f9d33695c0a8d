// The tables of legacy sets and table files as the cache publishes them,
// each with what its codecs need: what the conversions, the tools and the
// benchmarks load. A set number is resolved once, against the catalogue and
// the national code page of the moment (a generic PV set as the national
// set it stands for, a double-byte set with its single-byte partner); a
// file name gets that file's own table. Null when the table cannot be
// loaded; ZETV4LastTableProblem then says why. A table handed out is never
// changed or freed while the process runs.
#ifndef ZETV4CSLOADEDTABLES_H
#define ZETV4CSLOADEDTABLES_H

#include "catalogue/ZETV4PrivateExport.h"
#include "codec/ZETV4CSLoadedTable.h"

ZETV4_PRIVATE_API const zetv4::LoadedTable* LoadForwardOfSet(int num);
ZETV4_PRIVATE_API const zetv4::LoadedTable* LoadInverseOfSet(int num);
ZETV4_PRIVATE_API const zetv4::LoadedTable* LoadForwardOfFile(const char* file);

// A table of a file outside the catalogue, for a tool that carries table
// files of its own: the forward (inverse false) or the inverse half built
// from the file's data lines (read by ReadTableLines) as the cache builds a
// catalogued file's, and prepared for its codecs with the type and base
// given and, for a double-byte file without shift bytes, the lead and trail
// bytes of the catalogued file structureOf (null: its own table decides).
// The caller owns it (FreeTableOfLines); null when memory ran out.
struct ZETV4CSTableLine;
ZETV4_PRIVATE_API zetv4::LoadedTable* NewTableOfLines(bool inverse, int type, int base, const char* structureOf,
                                    const ZETV4CSTableLine* lines, int lineCount);
ZETV4_PRIVATE_API void FreeTableOfLines(zetv4::LoadedTable* table);

#endif
