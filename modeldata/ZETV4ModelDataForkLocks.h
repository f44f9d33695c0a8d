// The model-data layer's lock held across fork(), so that a child never
// starts with the context's lock left held by a thread it does not have.
#ifndef ZETV4MODELDATAFORKLOCKS_H
#define ZETV4MODELDATAFORKLOCKS_H

// Registers the layer's fork handlers; 1 when they are registered. Called
// once, at load, by the layer's storage (ZETV4ModelDataStorage.cpp).
int RegisterModelDataForkHandlers();

#endif
