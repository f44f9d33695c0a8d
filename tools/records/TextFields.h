// Text fields through a legacy set: PIC X (in a double-byte EBCDIC set with
// its shift bytes) and PIC G / N (double-byte codes without shift bytes).
// Each field starts in single-byte state (a G field in double-byte state),
// and 0 bytes, which end a text for the conversion kernels, are kept as
// U+0000 so that a field of LOW-VALUES comes back as it was.
#ifndef V4RECORDS_TEXTFIELDS_H
#define V4RECORDS_TEXTFIELDS_H

#include <string>
#include <vector>

#include "Layout.h"
#include "codec/ZETV4CSCodec.h"
#include "codec/ZETV4CSLoadedTable.h"

namespace v4records {

struct TextCodecs {
  zetv4::DecodeCodec decoder;
  zetv4::EncodeCodec encoder;
  bool hasDecoder = false;
  bool hasEncoder = false;
  bool ebcdic = false;
  bool doubleByte = false;
  unsigned char blank = 0x20;  // 0x40 in EBCDIC
  unsigned char graphicBlank[2] = {0x20, 0x20};  // the set's code for U+3000, padding G fields
};

struct TextOutcome {
  bool readable = true;   // false: a code that must not occur, or a shift byte out of place
  size_t substituted = 0; // characters written as a stand-in
};

// The field's text as UTF-8, trailing blanks removed (and ideographic
// spaces in a G field).
TextOutcome DecodeTextField(const TextCodecs& codecs, const LayoutNode& node, const unsigned char* bytes,
                            std::string& text);

enum class TextFit { Fits, TooLong, Unwritable };

// text (UTF-8) into node.size bytes, padded with blanks; otherwise why: it
// is longer than the field, or not UTF-8, or (G) not double-byte text.
TextFit EncodeTextField(const TextCodecs& codecs, const LayoutNode& node, const std::string& text, unsigned char* bytes,
                     size_t& substituted, std::string& why);

// The codecs of a set's loaded tables (either may be null: that direction
// is then missing), and whether every field of layout suits the set.
TextCodecs MakeTextCodecs(const zetv4::LoadedTable* forward, const zetv4::LoadedTable* inverse);
bool LayoutSuitsSet(const Layout& layout, const TextCodecs& codecs, std::string& why);

}  // namespace v4records

#endif
