// A number as decimal text reads: sign, significant digits and a power of
// ten, taken from JSON number syntax without ever passing through a double.
#ifndef V4RECORDS_DECIMALNUMBER_H
#define V4RECORDS_DECIMALNUMBER_H

#include <string>

namespace v4records {

struct DecimalNumber {
  bool negative = false;
  std::string digits;  // significant digits without leading or trailing zeros; empty for zero
  long exponent = 0;   // the value is digits * 10^exponent
};

// JSON number syntax (-? int frac? exp?); false for anything else.
bool ParseDecimalNumber(const std::string& text, DecimalNumber& number);

// The value times 10^scale as the digits of a whole number, or false when it
// has more decimals than scale. No leading zeros; "0" for zero.
bool ScaledDigits(const DecimalNumber& number, int scale, std::string& digits);

// Decimal text of sign, digits (a whole number, leading zeros allowed) and
// scale, as a record field's value is written: every decimal the field holds,
// no exponent, and zero without a sign.
std::string FormatScaled(bool negative, const std::string& digits, int scale);

}  // namespace v4records

#endif
