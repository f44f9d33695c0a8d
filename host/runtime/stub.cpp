// Defines one global integer, which is zero at program start.
int zet_stub_r;
