// Single-byte tables of the translation-table cache prepared once for the
// vector lookup, so that a short field takes the vector path too: preparing
// costs more than looking up a field. Also the first page of inverse tables.
#ifndef ZETV4CSPREPAREDLOOKUPS_H
#define ZETV4CSPREPAREDLOOKUPS_H

#include "engine/ZETV4CSSingleByteLookup.h"

namespace zetv4 {

// The prepared form of a published 256-entry table under a restriction, made
// at the first call and kept for the life of the process; null when the
// memory of prepared tables is full or memory runs out (the caller then
// looks up the plain table). Only for tables that never change after they
// are published: a prepared copy would not follow a change.
const SingleByteLookup* PreparedLookupOf(const unsigned short* table, Restriction restriction);

// The same for the first 256 units of a published inverse table: each unit
// with a single-byte code looks up as that code, every other unit (no code,
// a double-byte code) as a value above 0xFF, so that text of such units
// encodes on the vector units too.
const SingleByteLookup* PreparedFirstPageOf(const unsigned char* inverse);

// Static build only, with no conversion running: frees every prepared table,
// for when the cache's tables are freed and their addresses may come again.
void ForgetPreparedLookups();

}  // namespace zetv4

#endif
