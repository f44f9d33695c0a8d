// A character field converted, or copied, as a given conversion context
// says: the work of trctrc, for callers that already hold the context copy
// their whole call works from.
#ifndef ZETV4CHARACTERFIELDS_H
#define ZETV4CHARACTERFIELDS_H

#include "modeldata/ZETV4ConversionContext.h"

// Arguments as trctrc's, all given; results and error codes as trctrc's.
int ZETV4ConvertFieldUnder(const ZETV4ConversionContext& context, const char* input, const int* length, char* output,
                           const int* capacity, int* error);

#endif
