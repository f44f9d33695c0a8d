// The tables layer's locks held across fork(), so that a child never starts
// with a lock left held by a thread it does not have.
#ifndef ZETV4CSTABLESFORKLOCKS_H
#define ZETV4CSTABLESFORKLOCKS_H

// Registers the layer's fork handlers; 1 when they are registered. Called
// once, at load, by the layer's state (ZETV4CSTableState.cpp).
int RegisterTablesForkHandlers();

#endif
