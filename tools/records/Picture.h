// A PICTURE character-string (X(10), S9(5)V99, 999, G(4)) as the kind of
// item and its counts; edited pictures are not record fields read here.
#ifndef V4RECORDS_PICTURE_H
#define V4RECORDS_PICTURE_H

#include <string>

namespace v4records {

enum class PictureKind { Alphanumeric, Graphic, Numeric };

struct Picture {
  PictureKind kind = PictureKind::Alphanumeric;
  int length = 0;  // characters, or digits of a numeric picture
  int scale = 0;   // digits after V
  bool isSigned = false;
};

// False with a message for a string this reader does not take.
bool ParsePicture(const std::string& text, Picture& picture, std::string& message);

}  // namespace v4records

#endif
