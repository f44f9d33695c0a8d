/*
 * Carries decimal values as digit strings with a power of ten, so nothing is rounded. Parsing
 * strips the outer zeros, and ScaledDigits relies on that to tell whether a scale can hold the
 * value. FormatScaled goes the other way, from scaled digits to text.
 */
#include "DecimalNumber.h"

#include <cctype>

namespace v4records {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Exponents beyond this are refused rather than spelled out digit by digit.
constexpr long kLargestExponent = 100000;

}  // namespace

// For -12.50e1 it collects 1250 with pointShift -2, drops the last zero (125, -1) and adds the
// exponent 1, giving digits 125 and exponent 0. On false, number may already carry the sign.
bool ParseDecimalNumber(const std::string& text, DecimalNumber& number) {
  number = DecimalNumber();
  size_t at = 0;
  if (at < text.size() && text[at] == '-') {
    number.negative = true;
    ++at;
  }
  std::string all;
  long pointShift = 0;
  if (at >= text.size() || !IsDigit(text[at])) return false;
  // A leading 0 stands alone: in 012 the 1 is left over and fails the check for the end of the
  // text.
  if (text[at] == '0') {
    ++at;
  } else {
    while (at < text.size() && IsDigit(text[at])) all.push_back(text[at++]);
  }
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (at >= text.size() || !IsDigit(text[at])) return false;
    while (at < text.size() && IsDigit(text[at])) {
      all.push_back(text[at++]);
      --pointShift;
    }
  }
  long exponent = 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool negativeExponent = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negativeExponent = text[at++] == '-';
    if (at >= text.size() || !IsDigit(text[at])) return false;
    while (at < text.size() && IsDigit(text[at])) {
      exponent = exponent * 10 + (text[at++] - '0');
      // Tested after each digit, so a long run of digits is refused before exponent can overflow.
      if (exponent > kLargestExponent) return false;
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (at != text.size()) return false;
  size_t first = 0;
  while (first < all.size() && all[first] == '0') ++first;
  size_t end = all.size();
  while (end > first && all[end - 1] == '0') {
    --end;
    ++pointShift;
  }
  number.digits = all.substr(first, end - first);
  number.exponent = number.digits.empty() ? 0 : exponent + pointShift;
  return true;
}

bool ScaledDigits(const DecimalNumber& number, int scale, std::string& digits) {
  if (number.digits.empty()) {
    digits = "0";
    return true;
  }
  const long shift = number.exponent + scale;
  // The last digit is not zero, so a negative shift would cut off a real decimal: 12.5 (125,
  // exponent -1) fits scale 1 but not scale 0.
  if (shift < 0) return false;
  if (shift > kLargestExponent) return false;
  digits = number.digits;
  digits.append(static_cast<size_t>(shift), '0');
  return true;
}

std::string FormatScaled(bool negative, const std::string& digits, int scale) {
  size_t first = 0;
  while (first < digits.size() && digits[first] == '0') ++first;
  const bool zero = first == digits.size();
  std::string padded = digits;
  // Leaves at least one digit before the point: 5 at scale 2 becomes 005 and prints as 0.05.
  if (padded.size() < static_cast<size_t>(scale) + 1) padded.insert(0, static_cast<size_t>(scale) + 1 - padded.size(), '0');
  const size_t integerDigits = padded.size() - static_cast<size_t>(scale);
  size_t lead = 0;
  while (lead + 1 < integerDigits && padded[lead] == '0') ++lead;
  std::string text = negative && !zero ? "-" : "";
  text += padded.substr(lead, integerDigits - lead);
  if (scale > 0) {
    text.push_back('.');
    text += padded.substr(integerDigits);
  }
  return text;
}

}  // namespace v4records
