// UTF-8 <-> UCS-2 for file names and for tests. UCS-2 has no room for
// characters outside the BMP: they and every malformed sequence become U+FFFD.
#include <string>

#include "ZETFoundationInternal.h"
#include "ZETHostControl.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at text[i] (RFC 3629 ranges), 0 when
// it is malformed; code receives its scalar value.
size_t WellFormedSequence(const unsigned char* text, size_t length, size_t i, char32_t& code) {
  unsigned char lead = text[i];
  size_t size;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    size = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    size = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    size = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (length - i < size) return 0;
  if (text[i + 1] < low || text[i + 1] > high) return 0;
  for (size_t k = 1; k < size; ++k) {
    if (!IsContinuation(text[i + k])) return 0;
    code = (code << 6) | (text[i + k] & 0x3F);
  }
  return size;
}

}  // namespace

namespace zethost {

std::u16string Utf8ToUcs2(const std::string& utf8) {
  const unsigned char* text = reinterpret_cast<const unsigned char*>(utf8.data());
  std::u16string units;
  units.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t code = 0;
    size_t size = WellFormedSequence(text, utf8.size(), i, code);
    if (size == 0) {
      units.push_back(kReplacement);  // one per malformed byte
      ++i;
      continue;
    }
    units.push_back(code > 0xFFFF ? kReplacement : static_cast<char16_t>(code));
    i += size;
  }
  return units;
}

std::string Ucs2ToUtf8(const std::u16string& units) {
  std::string out;
  detail::AppendUtf8(reinterpret_cast<const unsigned short*>(units.data()), units.size(), out);
  return out;
}

namespace detail {

void AppendUtf8(const unsigned short* units, size_t count, std::string& out) {
  for (size_t i = 0; i < count; ++i) {
    unsigned code = units[i];
    if (code >= 0xD800 && code <= 0xDFFF) code = kReplacement;  // not a UCS-2 character
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
}

}  // namespace detail
}  // namespace zethost
