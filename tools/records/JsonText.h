// JSON text as the records are written in it, and the reader of the lines
// that come back: one object a line, strings UTF-8, numbers kept as their
// text so that no value passes through a double.
#ifndef V4RECORDS_JSONTEXT_H
#define V4RECORDS_JSONTEXT_H

#include <string>
#include <utility>
#include <vector>

namespace v4records {

// text (UTF-8) as a JSON string with its quotes: ", \ and controls escaped.
void AppendJsonString(const std::string& text, std::string& out);

struct JsonValue {
  enum class Kind { Null, Boolean, Number, String, Array, Object };
  Kind kind = Kind::Null;
  std::string text;  // a number's text, a string's UTF-8, "true" or "false"
  std::vector<JsonValue> items;                              // Array
  std::vector<std::pair<std::string, JsonValue>> members;   // Object, in order

  const JsonValue* Member(const std::string& name) const;
};

// One JSON value making up the whole of text (blanks around it allowed);
// false with the offset of the problem and what it is.
bool ParseJson(const std::string& text, JsonValue& value, size_t& at, std::string& message);

}  // namespace v4records

#endif
