// Names and code units of the Unicode-side encodings.
#include "TextEncodings.h"

#include <strings.h>

namespace v4conv {

namespace {

struct EncodingName {
  const char* name;
  TextEncoding encoding;
};

// Each UTF encoding is listed with and without its hyphen, since the lookup compares whole names
// and strips nothing.
constexpr EncodingName kEncodingNames[] = {
    {"utf-8", TextEncoding::kUtf8},       {"utf8", TextEncoding::kUtf8},
    {"utf-16le", TextEncoding::kUtf16Le}, {"utf16le", TextEncoding::kUtf16Le},
    {"utf-16be", TextEncoding::kUtf16Be}, {"utf16be", TextEncoding::kUtf16Be},
    {"session", TextEncoding::kSession},
};

}  // namespace

// A name not in the table leaves encoding as the caller set it.
bool TextEncodingNamed(const std::string& name, TextEncoding& encoding) {
  for (const EncodingName& known : kEncodingNames) {
    if (strcasecmp(name.c_str(), known.name) == 0) {
      encoding = known.encoding;
      return true;
    }
  }
  return false;
}

std::string UnitOf(TextEncoding encoding, char c) {
  if (!IsUtf16(encoding)) return std::string(1, c);
  unsigned char bytes[2];
  // The cast keeps a char above 0x7F from being sign-extended into the high byte. 'A' (0x41) gives
  // 41 00 in UTF-16LE and 00 41 in UTF-16BE.
  PutUtf16Unit(encoding, static_cast<unsigned char>(c), bytes);
  return std::string(reinterpret_cast<const char*>(bytes), 2);
}

}  // namespace v4conv
