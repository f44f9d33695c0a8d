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

#endif
