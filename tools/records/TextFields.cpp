/*
 * Converts one text field between its record bytes and UTF-8, with UCS-2 units in between.
 * MakeTextCodecs comes first: the other functions only read the codecs, blanks and flags it sets,
 * and LayoutSuitsSet checks a whole layout against them. Both conversions cut the field at zeros,
 * hand each run between them to the library and put the zeros back themselves. Neither looks at
 * hasDecoder or hasEncoder, so the caller must check the flag for the direction it uses.
 */
#include "TextFields.h"

#include <cstring>

#include "Utf8Text.h"

namespace v4records {

namespace {

constexpr unsigned short kSpace = 0x0020;
constexpr unsigned short kIdeographicSpace = 0x3000;

}  // namespace

// text is replaced only after every run has decoded, so an unreadable field leaves it as it was.
// Blanks are trimmed from the joined units, and U+0000 stops the trimming: EBCDIC C1 40 00 40 in a
// PIC X field loses only its last byte.
TextOutcome DecodeTextField(const TextCodecs& codecs, const LayoutNode& node, const unsigned char* bytes,
                            std::string& text) {
  TextOutcome result;
  const bool graphic = node.form == FieldForm::Graphic;
  std::vector<unsigned short> units;
  units.reserve(node.size);
  std::vector<unsigned short> part(node.size + 1);
  size_t at = 0;
  while (at < node.size) {
    if (bytes[at] == 0) {
      // A 0 byte (a G field: a pair of them) is U+0000 of its own.
      if (graphic && (at % 2 != 0 || at + 1 >= node.size || bytes[at + 1] != 0)) {
        result.readable = false;
        return result;
      }
      units.push_back(0);
      at += graphic ? 2 : 1;
      continue;
    }
    size_t end = at;
    while (end < node.size && bytes[end] != 0) ++end;
    // An odd run means that a 0 byte fell inside a double-byte code: 42 00 ends its run after one
    // byte.
    if (graphic && (end - at) % 2 != 0) {
      result.readable = false;
      return result;
    }
    zetv4::DecodeOutcome outcome;
    const bool shifted = graphic && codecs.ebcdic;
    if (!zetv4::DecodeLegacyText(codecs.decoder, bytes + at, end - at, part.data(), outcome, shifted)) {
      result.readable = false;
      return result;
    }
    result.substituted += outcome.substituted;
    // part is reused by each run, so only its first outcome.units entries belong to this one.
    units.insert(units.end(), part.begin(), part.begin() + static_cast<std::ptrdiff_t>(outcome.units));
    at = end;
  }
  while (!units.empty() && (units.back() == kSpace || (graphic && units.back() == kIdeographicSpace))) units.pop_back();
  text.clear();
  AppendUtf8(units.data(), units.size(), text);
  return result;
}

// The codes are gathered in encoded first, so bytes changes only when the result is Fits.
// substituted may already count earlier runs when a later one fails.
TextFit EncodeTextField(const TextCodecs& codecs, const LayoutNode& node, const std::string& text, unsigned char* bytes,
                     size_t& substituted, std::string& why) {
  substituted = 0;
  std::vector<unsigned short> units;
  size_t badAt = 0;
  if (!Utf8ToUnits(text, units, badAt)) {
    why = "its text is not UTF-8 of characters to U+FFFF (at byte " + std::to_string(badAt) + ")";
    return TextFit::Unwritable;
  }
  const bool graphic = node.form == FieldForm::Graphic;
  std::vector<unsigned char> encoded;
  std::vector<unsigned char> part(zetv4::MixedWidthCapacity(codecs.encoder, units.size()) + 4);
  size_t at = 0;
  while (at < units.size()) {
    if (units[at] == 0) {
      encoded.push_back(0);
      if (graphic) encoded.push_back(0);
      ++at;
      continue;
    }
    size_t end = at;
    while (end < units.size() && units[end] != 0) ++end;
    size_t written = 0;
    // The mixed-width encoder serves only PIC X in a double-byte set. A G field takes the plain
    // one, whose outcome.width shows whether the run came out as double-byte codes.
    if (graphic || !codecs.doubleByte) {
      zetv4::EncodeOutcome outcome;
      if (!zetv4::EncodeLegacyText(codecs.encoder, units.data() + at, end - at, part.data(), outcome)) {
        why = graphic ? "its text is not all double-byte characters" : "its text cannot be written in the set";
        return TextFit::Unwritable;
      }
      if (graphic && outcome.width != 2) {
        why = "its text is not all double-byte characters";
        return TextFit::Unwritable;
      }
      substituted += outcome.substituted;
      written = outcome.bytes;
    } else {
      zetv4::MixedWidthOutcome outcome;
      if (!zetv4::EncodeMixedWidthText(codecs.encoder, units.data() + at, end - at, part.data(), outcome)) {
        why = "the set has no stand-in for characters it lacks";
        return TextFit::Unwritable;
      }
      substituted += outcome.substituted;
      written = outcome.bytes;
    }
    encoded.insert(encoded.end(), part.begin(), part.begin() + static_cast<std::ptrdiff_t>(written));
    at = end;
  }
  // The length can be judged only now, since it counts encoded bytes, not characters: three
  // double-byte characters need 6 bytes in a G field.
  if (encoded.size() > node.size) {
    why = "its text takes " + std::to_string(encoded.size()) + " bytes, more than the field's " + std::to_string(node.size);
    return TextFit::TooLong;
  }
  // The data pointer of an empty vector may be null, which memcpy does not allow even for 0 bytes.
  if (!encoded.empty()) std::memcpy(bytes, encoded.data(), encoded.size());
  // Counting from the end of the text starts the padding with the first byte of the blank code:
  // after 2 bytes in a 6-byte G field, bytes 2 to 5 get codes 0, 1, 0, 1. Empty text gives a field
  // of blanks.
  for (size_t i = encoded.size(); i < node.size; ++i) {
    bytes[i] = graphic ? codecs.graphicBlank[(i - encoded.size()) % 2] : codecs.blank;
  }
  return TextFit::Fits;
}

TextCodecs MakeTextCodecs(const zetv4::LoadedTable* forward, const zetv4::LoadedTable* inverse) {
  TextCodecs codecs;
  // Either table can tell the set's base and type; when both are given, forward decides, so they
  // must belong to the same set.
  const zetv4::LoadedTable* any = forward != nullptr ? forward : inverse;
  if (any == nullptr) return codecs;
  codecs.ebcdic = any->base == zetv4::kEbcdicBase;
  codecs.doubleByte = any->type == zetv4::kDoubleByteType;
  codecs.blank = codecs.ebcdic ? 0x40 : 0x20;
  // This pair of single-byte blanks stays in use when there is no inverse table or the set has no
  // double-byte code of its own for U+3000.
  codecs.graphicBlank[0] = codecs.graphicBlank[1] = codecs.blank;
  if (forward != nullptr) {
    codecs.decoder = forward->Decoder(zetv4::Restriction::None);
    codecs.hasDecoder = true;
  }
  if (inverse != nullptr) {
    codecs.encoder = inverse->Encoder(false);
    codecs.hasEncoder = true;
    // G fields are padded with the set's own ideographic space, where it has one.
    const unsigned short space[1] = {kIdeographicSpace};
    unsigned char code[2];
    zetv4::EncodeOutcome outcome;
    if (codecs.doubleByte && zetv4::EncodeLegacyText(codecs.encoder, space, 1, code, outcome) && outcome.width == 2 &&
        outcome.substituted == 0) {
      codecs.graphicBlank[0] = code[0];
      codecs.graphicBlank[1] = code[1];
    }
  }
  return codecs;
}

// Stops at the first G or N field in node order; why is set only when the result is false.
bool LayoutSuitsSet(const Layout& layout, const TextCodecs& codecs, std::string& why) {
  if (codecs.doubleByte) return true;
  for (size_t i = 0; i < layout.nodes.size(); ++i) {
    if (layout.nodes[i].form == FieldForm::Graphic) {
      why = "field " + layout.nodes[i].name + " (line " + std::to_string(layout.nodes[i].line) +
            ") is PIC G or N, and a single-byte set has no double-byte codes";
      return false;
    }
  }
  return true;
}

}  // namespace v4records
