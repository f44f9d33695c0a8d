// Characters that Unicode has twice, in a JIS or GB form and in the form the
// Windows code pages (932, 936) give them: the same character at another
// code point. Session text writes a character its code page lacks as its
// other form when the page holds that one as itself; any other character the
// page lacks is a replacement, never a look-alike (a best fit such as YEN
// SIGN as REVERSE SOLIDUS, which would read back as another character).
#ifndef ZETSAMECHARACTERFORMS_H
#define ZETSAMECHARACTERFORMS_H

namespace zethost {
namespace detail {

struct SameCharacter {
  unsigned short form;
  unsigned short otherForm;
};

constexpr SameCharacter kSameCharacterForms[] = {
    {0x301C, 0xFF5E},  // WAVE DASH                 FULLWIDTH TILDE
    {0x2016, 0x2225},  // DOUBLE VERTICAL LINE      PARALLEL TO
    {0x2212, 0xFF0D},  // MINUS SIGN                FULLWIDTH HYPHEN-MINUS
    {0x00A2, 0xFFE0},  // CENT SIGN                 FULLWIDTH CENT SIGN
    {0x00A3, 0xFFE1},  // POUND SIGN                FULLWIDTH POUND SIGN
    {0x00AC, 0xFFE2},  // NOT SIGN                  FULLWIDTH NOT SIGN
    {0x30FB, 0x00B7},  // KATAKANA MIDDLE DOT       MIDDLE DOT
    {0x2015, 0x2014},  // HORIZONTAL BAR            EM DASH
};

// The other form of unit, or 0 when it has none.
inline unsigned short OtherFormOf(unsigned short unit) {
  for (const SameCharacter& pair : kSameCharacterForms) {
    if (pair.form == unit) return pair.otherForm;
    if (pair.otherForm == unit) return pair.form;
  }
  return 0;
}

}  // namespace detail
}  // namespace zethost

#endif
