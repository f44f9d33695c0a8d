// IBM System/370 hexadecimal reals (COMP-1: 4 bytes, COMP-2: 8 bytes) to and
// from decimal text, exactly: the value F/2^bits * 16^(E-64) is spelled out
// with integer arithmetic, and text is rounded to the nearest fraction (ties
// to even), so a decimal written by IbmRealToDecimal reads back to its bytes.
#ifndef V4RECORDS_IBMHEXREAL_H
#define V4RECORDS_IBMHEXREAL_H

#include <string>

#include "DecimalNumber.h"

namespace v4records {

enum class RealFit { Fits, TooLarge, TooSmall };

// width 4 or 8; bytes big-endian as the host stores them. A non-zero value
// too small for the exponent is TooSmall (nothing is flushed to zero).
RealFit DecimalToIbmReal(const DecimalNumber& number, int width, unsigned char* bytes);

// The shortest decimal that reads back to the same bytes (for a normalised
// value; an unnormalised one is written as the shortest decimal of its
// normalised form). Plain notation from 1e-6 to below 1e21, else with an
// exponent (1.5e+70), as JavaScript writes numbers. A zero fraction is 0.
std::string IbmRealToDecimal(const unsigned char* bytes, int width);

}  // namespace v4records

#endif
