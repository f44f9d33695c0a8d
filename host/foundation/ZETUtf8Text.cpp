// UTF-8 text of whole strings, for file names and for tests: the codec's
// replacing mode (ZETUtf8.h), so invalid input becomes U+FFFD.
#include <string>

#include "ZETFoundationInternal.h"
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
  std::string out;
  detail::AppendUtf8(reinterpret_cast<const unsigned short*>(units.data()), units.size(), out);
  return out;
}

namespace detail {

void AppendUtf8(const unsigned short* units, size_t count, std::string& out) {
  const size_t start = out.size();
  out.resize(start + utf8::MaxUtf8Bytes(count));
  const utf8::Result result =
      utf8::FromUcs2(units, count, reinterpret_cast<unsigned char*>(&out[start]), utf8::Mode::kReplace);
  out.resize(start + result.written);
}

}  // namespace detail
}  // namespace zethost
