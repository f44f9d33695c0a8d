// Static build only: the tables layer and every layer below it back to their
// values at load, for tests, fuzzers and benchmarks. Not for use while other
// threads load or convert: the tables they hold are freed.
#ifndef ZETV4CSTABLESRESET_H
#define ZETV4CSTABLESRESET_H

// The translation-table cache and its memos, the stored reference path, then
// ResetSessionLayer.
void ResetTablesLayer();

#endif
