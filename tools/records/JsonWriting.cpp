/*
 * Writes strings into JSON text and finds a parsed object's member by its name.
 */
#include "JsonText.h"

namespace v4records {

void AppendJsonString(const std::string& text, std::string& out) {
  static const char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (char c : text) {
    // Taken as unsigned, since a negative char of a UTF-8 sequence would pass the test below 0x20
    // and be escaped as a control.
    const unsigned char byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20) {
          out += "\\u00";
          out.push_back(kHex[byte >> 4]);
          out.push_back(kHex[byte & 0x0F]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

const JsonValue* JsonValue::Member(const std::string& name) const {
  for (const auto& member : members) {
    // The first of two members with the same name wins.
    if (member.first == name) return &member.second;
  }
  return nullptr;
}

}  // namespace v4records
