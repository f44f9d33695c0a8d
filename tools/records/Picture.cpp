/*
 * Reads a picture in one pass from the left: an optional S, then symbols, each with an optional
 * count in parentheses. Flags set on the way decide at the end whether the symbols make up one
 * kind of item. After a failure the picture may be partly filled, so it counts only when true
 * comes back.
 */
#include "Picture.h"

namespace v4records {

namespace {

// Pictures beyond this are surely a typing error, and a count this size
// keeps sizes far from overflow.
constexpr int kLongestPicture = 1 << 20;

}  // namespace

bool ParsePicture(const std::string& text, Picture& picture, std::string& message) {
  picture = Picture();
  bool sawNine = false, sawText = false, sawGraphic = false, sawPoint = false;
  size_t at = 0;
  if (at < text.size() && text[at] == 'S') {
    picture.isSigned = true;
    ++at;
  }
  while (at < text.size()) {
    const char symbol = text[at++];
    long count = 1;
    if (at < text.size() && text[at] == '(') {
      const size_t close = text.find(')', at);
      if (close == std::string::npos || close == at + 1) {
        message = "PICTURE " + text + " has an unclosed or empty repetition";
        return false;
      }
      count = 0;
      for (size_t i = at + 1; i < close; ++i) {
        // The limit is tested before multiplying, so count never passes 10485769 and fits a 32-bit
        // long.
        if (text[i] < '0' || text[i] > '9' || count > kLongestPicture) {
          message = "PICTURE " + text + " has a repetition that is not a number";
          return false;
        }
        count = count * 10 + (text[i] - '0');
      }
      if (count == 0 || count > kLongestPicture) {
        message = "PICTURE " + text + " repeats a symbol " + std::to_string(count) + " times";
        return false;
      }
      at = close + 1;
    }
    switch (symbol) {
      case '9':
        sawNine = true;
        picture.length += static_cast<int>(count);
        // S9(5)V99 adds 5 to length alone, then 1 twice to both: length 7, scale 2.
        if (sawPoint) picture.scale += static_cast<int>(count);
        break;
      case 'V':
        if (sawPoint || count != 1) {
          message = "PICTURE " + text + " has more than one V";
          return false;
        }
        sawPoint = true;
        break;
      case 'X':
      case 'A':
        sawText = true;
        picture.length += static_cast<int>(count);
        break;
      case 'G':
      case 'N':
        sawGraphic = true;
        picture.length += static_cast<int>(count);
        break;
      default:
        message = "PICTURE " + text + " has symbol " + std::string(1, symbol) +
                  " (edited and scaled pictures are not read)";
        return false;
    }
    // Tested after each symbol, so a sum never passes twice the limit and int cannot overflow.
    if (picture.length > kLongestPicture) {
      message = "PICTURE " + text + " is too long";
      return false;
    }
  }
  // The flags add up as 0 or 1: an empty text or a lone S gives 0, X9 gives 2, and both are
  // refused.
  if (sawNine + sawText + sawGraphic != 1) {
    message = "PICTURE " + text + " mixes digits, characters and graphic characters, or has none";
    return false;
  }
  if ((sawText || sawGraphic) && (picture.isSigned || sawPoint)) {
    message = "PICTURE " + text + " has S or V in a picture of characters";
    return false;
  }
  picture.kind = sawNine ? PictureKind::Numeric : sawText ? PictureKind::Alphanumeric : PictureKind::Graphic;
  return true;
}

}  // namespace v4records
