/*
 * Translates between UTF-8 and 16-bit units, one character at a time. The two directions are not
 * symmetrical: writing joins surrogate pairs and replaces lone surrogates, while reading is strict
 * and stops at the first sequence it does not accept. The Append functions add to the end of out,
 * so a caller that wants only the new text clears it first.
 */
#include "Utf8Text.h"

namespace v4records {

void AppendUtf8Character(unsigned long c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

void AppendUtf8(const unsigned short* units, size_t count, std::string& out) {
  for (size_t i = 0; i < count; ++i) {
    const unsigned long unit = units[i];
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      // Each surrogate gives 10 bits above 0x10000: D83D DE00 becomes 0x10000 + 0xF400 + 0x200 =
      // U+1F600. The extra increment then skips the second half.
      AppendUtf8Character(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00ul), out);
      ++i;
    } else if (unit >= 0xD800 && unit < 0xE000) {
      AppendUtf8Character(0xFFFD, out);
    } else {
      AppendUtf8Character(unit, out);
    }
  }
}

// On failure, at is the first byte of the refused sequence, and units keeps the characters read
// before it.
bool Utf8ToUnits(const std::string& text, std::vector<unsigned short>& units, size_t& at) {
  units.clear();
  const size_t size = text.size();
  for (at = 0; at < size;) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
      units.push_back(lead);
      ++at;
      continue;
    }
    int extra = 0;
    unsigned long c = 0, lowest = 0;
    if (lead >= 0xC2 && lead < 0xE0) {
      extra = 1, c = lead & 0x1F, lowest = 0x80;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      extra = 2, c = lead & 0x0F, lowest = 0x800;
    } else {
      return false;  // a continuation byte, an overlong lead or a character beyond U+FFFF
    }
    // at + extra is the index of the sequence's last byte, so text that ends inside a character is
    // refused before that byte is read.
    if (at + static_cast<size_t>(extra) >= size) return false;
    for (int i = 1; i <= extra; ++i) {
      const unsigned char next = static_cast<unsigned char>(text[at + static_cast<size_t>(i)]);
      if ((next & 0xC0) != 0x80) return false;
      c = (c << 6) | (next & 0x3F);
    }
    // The lower bound catches overlong forms that the lead byte lets through: E0 80 80 gives 0,
    // below 0x800. Encoded surrogates are refused too.
    if (c < lowest || (c >= 0xD800 && c < 0xE000)) return false;
    units.push_back(static_cast<unsigned short>(c));
    at += static_cast<size_t>(extra) + 1;
  }
  return true;
}

}  // namespace v4records
