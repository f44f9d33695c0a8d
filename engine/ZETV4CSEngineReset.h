// Static build only: the engine and every layer below it back to their values
// at load, for tests, fuzzers and benchmarks. Not for use while other threads
// convert: the tables they hold are freed.
#ifndef ZETV4CSENGINERESET_H
#define ZETV4CSENGINERESET_H

// The engine's statics and derived lookups, then ResetTablesLayer.
void ResetEngineLayer();

#endif
