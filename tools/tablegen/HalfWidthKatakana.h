// Full-width katakana and Japanese punctuation to their half-width forms.
#ifndef V4TABLEGEN_HALFWIDTHKATAKANA_H
#define V4TABLEGEN_HALFWIDTHKATAKANA_H

namespace v4tablegen {

// The half-width form (U+FF61..U+FF9F) of a character, or the character
// itself when it has none.
unsigned short HalfWidthFormOf(unsigned short character);

}  // namespace v4tablegen

#endif
