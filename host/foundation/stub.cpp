// Defines a single global int with external linkage, zero-initialized at program start; a second
// definition elsewhere would clash.
int zet_stub_f;
