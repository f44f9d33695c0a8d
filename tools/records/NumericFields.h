// The numeric storage forms of record fields: zoned decimal (DISPLAY),
// packed decimal (COMP-3) and binary (COMP). Values pass as a sign and
// decimal digits at the field's scale, never as a binary fraction.
#ifndef V4RECORDS_NUMERICFIELDS_H
#define V4RECORDS_NUMERICFIELDS_H

#include <string>

#include "Layout.h"

namespace v4records {

struct FieldDigits {
  bool negative = false;
  std::string digits;  // the value times 10^scale, leading zeros allowed
};

// False when a digit or sign cannot be read. ebcdic picks the zone and sign
// codes of zoned decimal (EBCDIC F0-F9, C/D overpunch; else ASCII 30-39 and
// 70-79 for a negative overpunch).
bool DecodeZoned(const LayoutNode& node, const unsigned char* bytes, bool ebcdic, FieldDigits& value);
bool DecodePacked(const LayoutNode& node, const unsigned char* bytes, FieldDigits& value);
bool DecodeBinary(const LayoutNode& node, const unsigned char* bytes, FieldDigits& value);

// value.digits without leading zeros ("0" for zero). False with why when the
// value does not fit the field. Signs are the preferred ones: C and D, F for
// an unsigned field.
bool EncodeZoned(const LayoutNode& node, const FieldDigits& value, bool ebcdic, unsigned char* bytes, std::string& why);
bool EncodePacked(const LayoutNode& node, const FieldDigits& value, unsigned char* bytes, std::string& why);
bool EncodeBinary(const LayoutNode& node, const FieldDigits& value, unsigned char* bytes, std::string& why);

// A check shared by the decimal forms: digits and sign fit the picture.
bool FitsPicture(const LayoutNode& node, const FieldDigits& value, std::string& why);

}  // namespace v4records

#endif
