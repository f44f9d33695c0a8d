// Zoned decimal: one digit a byte, the sign overpunched in the zone of the
// last (or first) digit, or a separate + or - byte before or after them.
#include "NumericFields.h"

namespace v4records {

namespace {

// The byte values that differ between EBCDIC and ASCII fields, so that one decoder and one encoder
// serve both.
struct ZoneCodes {
  unsigned char digitZone;  // of every digit that carries no sign
  unsigned char plus;       // the separate sign bytes
  unsigned char minus;
};

constexpr ZoneCodes kEbcdicZones{0xF0, 0x4E, 0x60};
constexpr ZoneCodes kAsciiZones{0x30, 0x2B, 0x2D};

// The sign that an overpunched zone holds: 1 positive, -1 negative, 0 none that can be read.
int OverpunchSign(unsigned char zone, bool ebcdic, bool isSigned) {
  if (ebcdic) {
    // Reading accepts more zones than EncodeZoned writes, which are C0 and D0 for signed EBCDIC
    // fields.
    if (zone == 0xF0 || zone == 0xC0 || zone == 0xA0 || zone == 0xE0) return 1;
    if (zone == 0xD0 || zone == 0xB0) return isSigned ? -1 : 0;
    return 0;
  }
  if (zone == 0x30) return 1;
  if (zone == 0x70) return isSigned ? -1 : 0;
  return 0;
}

}  // namespace

// Gives one character per digit position, leading zeros included, and leaves the scale to the
// caller. After a false result, value may hold the digits read so far.
bool DecodeZoned(const LayoutNode& node, const unsigned char* bytes, bool ebcdic, FieldDigits& value) {
  const ZoneCodes& zones = ebcdic ? kEbcdicZones : kAsciiZones;
  value = FieldDigits();
  const size_t count = static_cast<size_t>(node.digits);
  const unsigned char* digits = bytes;
  if (node.signSeparate) {
    // A separate sign is a byte on top of the count digits, so a trailing one stands at
    // bytes[count], and a leading one moves the digits up by one.
    const unsigned char sign = node.signLeading ? bytes[0] : bytes[count];
    if (sign != zones.plus && sign != zones.minus) return false;
    value.negative = sign == zones.minus;
    if (node.signLeading) ++digits;
  }
  const size_t signAt = node.signLeading ? 0 : count - 1;
  for (size_t i = 0; i < count; ++i) {
    const unsigned char zone = static_cast<unsigned char>(digits[i] & 0xF0);
    const unsigned char digit = static_cast<unsigned char>(digits[i] & 0x0F);
    if (digit > 9) return false;
    if (i == signAt && node.isSigned && !node.signSeparate) {
      const int sign = OverpunchSign(zone, ebcdic, true);
      if (sign == 0) return false;
      value.negative = sign < 0;
    } else if (i == signAt && !node.isSigned) {
      // An unsigned field may still carry a plus zone in its sign position: EBCDIC C5 reads as 5,
      // while D5 is refused.
      if (OverpunchSign(zone, ebcdic, false) == 0) return false;
    } else if (zone != zones.digitZone) {
      return false;
    }
    value.digits.push_back(static_cast<char>('0' + digit));
  }
  return true;
}

// Digits are right-aligned behind zeros, then the sign is put in: -123 in a signed five-digit
// EBCDIC field with a trailing overpunch becomes F0 F0 F1 F2 D3, and in ASCII 30 30 31 32 73.
bool EncodeZoned(const LayoutNode& node, const FieldDigits& value, bool ebcdic, unsigned char* bytes, std::string& why) {
  if (!FitsPicture(node, value, why)) return false;
  const ZoneCodes& zones = ebcdic ? kEbcdicZones : kAsciiZones;
  const size_t count = static_cast<size_t>(node.digits);
  unsigned char* digits = bytes;
  if (node.signSeparate) {
    const unsigned char sign = value.negative ? zones.minus : zones.plus;
    if (node.signLeading) {
      bytes[0] = sign;
      ++digits;
    } else {
      bytes[count] = sign;
    }
  }
  // FitsPicture has made sure that there are no more digits than count; otherwise this unsigned
  // subtraction would wrap.
  const size_t pad = count - value.digits.size();
  for (size_t i = 0; i < count; ++i) {
    const int digit = i < pad ? 0 : value.digits[i - pad] - '0';
    digits[i] = static_cast<unsigned char>(zones.digitZone | digit);
  }
  if (node.isSigned && !node.signSeparate) {
    const size_t signAt = node.signLeading ? 0 : count - 1;
    const unsigned char zone = ebcdic ? (value.negative ? 0xD0 : 0xC0) : (value.negative ? 0x70 : 0x30);
    // The digit is already in place, so only its zone is replaced and the low four bits are kept.
    digits[signAt] = static_cast<unsigned char>(zone | (digits[signAt] & 0x0F));
  }
  return true;
}

// Only the total number of digits is compared, so they must already be lined up with the field's
// scale, without a point. With 7 digits and scale 2, an eighth digit is refused, and the message
// says 5 before the point and 2 after.
bool FitsPicture(const LayoutNode& node, const FieldDigits& value, std::string& why) {
  if (value.negative && !node.isSigned) {
    why = "a negative value in an unsigned field";
    return false;
  }
  if (value.digits.size() > static_cast<size_t>(node.digits)) {
    why = "more digits than its PICTURE holds (" + std::to_string(node.digits - node.scale) + " before the point, " +
          std::to_string(node.scale) + " after)";
    return false;
  }
  return true;
}

}  // namespace v4records
