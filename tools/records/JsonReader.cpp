/*
 * Parses a JSON text into a tree of JsonValue by recursive descent. One Reader moves a single
 * position through the text: Value looks at the first character and passes control to the method
 * for that kind, and Object and Array call Value again for their contents. The first failure sets
 * the message and returns false through every level, leaving the position where reading stopped.
 */
#include <cstdint>

#include "JsonText.h"
#include "Utf8Text.h"

namespace v4records {

namespace {

// Deeper than any layout nests its groups and arrays (49 levels, each maybe an array).
constexpr int kDeepest = 128;

// Holds references to the text and the message, so both must outlive it. It serves one parse, as
// at_ is not set back.
class Reader {
 public:
  Reader(const std::string& text, std::string& message) : text_(text), message_(message) {}

  // On failure at tells the caller where reading stopped, and value may hold the part read so far.
  // On success at is the length of the text, as only blanks may follow the value.
  bool Document(JsonValue& value, size_t& at) {
    Blanks();
    const bool ok = Value(value, 0) && (Blanks(), at_ == text_.size() || Fail("text after the value"));
    at = at_;
    return ok;
  }

 private:
  bool Fail(const char* what) {
    message_ = what;
    return false;
  }
  void Blanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n')) ++at_;
  }
  bool Literal(const char* word) {
    const std::string expected(word);
    // Near the end of the text compare sees a shorter piece and reports a difference, so a cut-off
    // word such as tru fails without reading past the end.
    if (text_.compare(at_, expected.size(), expected) != 0) return Fail("an unknown word");
    at_ += expected.size();
    return true;
  }

  bool Value(JsonValue& value, int depth) {
    // The outermost value has depth 0 and each object or array adds one. The limit bounds the
    // recursion, so deeply nested input ends in a message and not in an exhausted stack.
    if (depth > kDeepest) return Fail("values nested too deep");
    if (at_ >= text_.size()) return Fail("a value is missing");
    const char c = text_[at_];
    if (c == '{') return Object(value, depth);
    if (c == '[') return Array(value, depth);
    if (c == '"') {
      value.kind = JsonValue::Kind::String;
      return String(value.text);
    }
    if (c == 't' || c == 'f') {
      value.kind = JsonValue::Kind::Boolean;
      value.text = c == 't' ? "true" : "false";
      return Literal(c == 't' ? "true" : "false");
    }
    if (c == 'n') {
      value.kind = JsonValue::Kind::Null;
      return Literal("null");
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      value.kind = JsonValue::Kind::Number;
      // Takes the longest run of number characters and keeps it as text, so no digits are lost to
      // a double. A run such as 1-2 passes here as one Number; ParseDecimalNumber would refuse it.
      const size_t start = at_;
      while (at_ < text_.size() && (std::string("+-.eE0123456789").find(text_[at_]) != std::string::npos)) ++at_;
      value.text = text_.substr(start, at_ - start);  // its syntax is checked where it is used
      return true;
    }
    return Fail("not a JSON value");
  }

  bool Object(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Object;
    ++at_;
    Blanks();
    if (at_ < text_.size() && text_[at_] == '}') {
      ++at_;
      return true;
    }
    while (true) {
      Blanks();
      // Reached after a comma too, so {"a":1,} fails here: only an object with nothing in it may
      // close without a member.
      if (at_ >= text_.size() || text_[at_] != '"') return Fail("a member name is missing");
      std::pair<std::string, JsonValue> member;
      if (!String(member.first)) return false;
      Blanks();
      if (at_ >= text_.size() || text_[at_] != ':') return Fail("':' is missing after a member name");
      ++at_;
      Blanks();
      if (!Value(member.second, depth + 1)) return false;
      // Members are appended in the order of the text, and a repeated name is kept as a further
      // member, not merged or refused.
      value.members.push_back(std::move(member));
      Blanks();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < text_.size() && text_[at_] == '}') {
        ++at_;
        return true;
      }
      return Fail("',' or '}' is missing in an object");
    }
  }

  bool Array(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Array;
    ++at_;
    Blanks();
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      return true;
    }
    while (true) {
      Blanks();
      JsonValue item;
      // After a comma a value must follow: in [1,] the closing bracket reaches Value, which
      // refuses it.
      if (!Value(item, depth + 1)) return false;
      value.items.push_back(std::move(item));
      Blanks();
      if (at_ < text_.size() && text_[at_] == ',') {
        ++at_;
        continue;
      }
      if (at_ < text_.size() && text_[at_] == ']') {
        ++at_;
        return true;
      }
      return Fail("',' or ']' is missing in an array");
    }
  }

  // Expects at_ just after the u and leaves it after the fourth digit. The length is tested once
  // up front, so the loop can read without further checks.
  bool Hex4(uint32_t& unit) {
    if (at_ + 4 > text_.size()) return Fail("a \\u escape is cut short");
    unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      unit <<= 4;
      if (c >= '0' && c <= '9') unit |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') unit |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') unit |= static_cast<uint32_t>(c - 'A' + 10);
      else return Fail("a \\u escape has a digit that is not hexadecimal");
    }
    return true;
  }

  // Called with at_ on the opening quote and returns with it past the closing one. Text is
  // appended to out, which must be empty at the start to hold just this string.
  bool String(std::string& out) {
    ++at_;
    while (true) {
      if (at_ >= text_.size()) return Fail("a string is not closed");
      const char c = text_[at_++];
      if (c == '"') return true;
      // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
      // text would be refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("a control character in a string");
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (at_ >= text_.size()) return Fail("an escape is cut short");
      const char e = text_[at_++];
      switch (e) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          uint32_t unit = 0;
          if (!Hex4(unit)) return false;
          // Characters above U+FFFF come as two escapes that must be joined before encoding: D83D
          // and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A half without its partner, or
          // a low half first, is an error.
          if (unit >= 0xD800 && unit < 0xDC00 && text_.compare(at_, 2, "\\u") == 0) {
            at_ += 2;
            uint32_t low = 0;
            if (!Hex4(low)) return false;
            if (low < 0xDC00 || low >= 0xE000) return Fail("a surrogate escape without its pair");
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          } else if (unit >= 0xD800 && unit < 0xE000) {
            return Fail("a surrogate escape without its pair");
          }
          AppendUtf8Character(unit, out);
          break;
        }
        default:
          return Fail("an unknown escape in a string");
      }
    }
  }

  const std::string& text_;
  std::string& message_;
  size_t at_ = 0;
};

}  // namespace

// Clears value first, so nothing from an earlier parse remains in it; message is written only on
// failure.
bool ParseJson(const std::string& text, JsonValue& value, size_t& at, std::string& message) {
  value = JsonValue();
  Reader reader(text, message);
  return reader.Document(value, at);
}

}  // namespace v4records
