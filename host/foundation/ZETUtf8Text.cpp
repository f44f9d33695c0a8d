// UTF-8 text of whole strings, for tests and tools: the codec's replacing mode
// (ZETUtf8.h), so invalid input becomes U+FFFD.
#include <string>

#include "ZETHostControl.h"
#include "ZETUtf8.h"

namespace zethost {

std::u16string Utf8ToUcs2(const std::string& utf8) {
  std::u16string units(utf8::MaxUcs2Units(utf8.size()), u'\0');
  const utf8::Result result = utf8::ToUcs2(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(),
                                           &units[0], utf8::Mode::kReplace);
  units.resize(result.written);
  return units;
}

std::string Ucs2ToUtf8(const std::u16string& units) {
  std::string bytes(utf8::MaxUtf8Bytes(units.size()), '\0');
  const utf8::Result result =
      utf8::FromUcs2(units.data(), units.size(), reinterpret_cast<unsigned char*>(&bytes[0]), utf8::Mode::kReplace);
  bytes.resize(result.written);
  return bytes;
}

}  // namespace zethost
