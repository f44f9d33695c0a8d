// The table a load by set number handed out last, kept per set and half so
// that the next load of the same set finds it again without searching the
// cache by file name or comparing partner names.
//
// A memo is keyed by what the set resolved to (its national set and its
// partner, both following the national code page): a load under another
// code page finds no memo and takes the loaders' own path, which then
// leaves a memo for what it handed out. The version a memo names is the
// one version of that file and partner, which never changes.
//
// Threads: memos are immutable once published and read without a lock;
// they are made and published under the cache's mutex and, like the
// versions they name, kept until the process ends.
#ifndef ZETV4CSTRANSTABLEMEMO_H
#define ZETV4CSTRANSTABLEMEMO_H

#include "tables/ZETV4CSLegacySet.h"
#include "tables/ZETV4CSTransTableCache.h"

// The version a load of half of set, resolved as it is now, handed out,
// with its slot's rank in *rank; else null and *rank untouched.
const TransTableVersion* RecalledTransTable(const ZETV4CSLegacySet& set, TransTableHalf half, int* rank);

// Remembers that a load of half of set, resolved as it is, handed out
// version (which knows its slot). Without memory it remembers nothing.
void RememberTransTable(const ZETV4CSLegacySet& set, TransTableHalf half, const TransTableVersion* version);

// Static build only: forget every memo. Part of ResetTransTableCache.
void ResetTransTableMemo();

#endif
