/*
 * Builds the table a file should hold by putting questions to the vendor converters named in its
 * row. The reading direction comes first: each possible code is decoded, and the first source that
 * reads it becomes its owner. The writing direction depends on those owners, since a character
 * gets a code only from the source that owns it. Added codes fill single bytes no source reads,
 * and other forms of characters come last, onto codes already present. A converter that cannot be
 * opened ends the build with false and its name.
 */
#include "VendorTable.h"

#include <memory>

#include "catalogue/ZETV4Codes.h"

namespace reffiles {

namespace {

const unsigned int kShiftOut = zetv4::kShiftOut;
const unsigned int kShiftIn = zetv4::kShiftIn;
// Owners are indexes into the sources, at most six for a row, so 0xFF and the 0xFE of kAdded
// cannot collide with one.
const unsigned char kNoSource = 0xFF;

struct Opened {
  const CodeSource* source;
  std::unique_ptr<VendorConverter> converter;
  bool doubleByte;
};

}  // namespace

// A table entry is one 16-bit character, so pairs of characters, surrogates and anything above
// 0xFFFF are refused, as are the replacement character U+FFFD and the catalogue's forbidden code.
bool IsTableValue(const std::vector<unsigned int>& characters) {
  if (characters.size() != 1) return false;
  const unsigned int c = characters[0];
  return c < 0x10000 && !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFD && c != zetv4::kForbiddenCode;
}

bool BuildVendorTable(const ShippedFile& file, VendorTable* table, std::string* missing) {
  *table = VendorTable();
  std::vector<Opened> sources;
  // An empty slot succeeds without adding a source. The stored pointer refers into the caller's
  // row, which has to outlive the build.
  auto open = [&](const CodeSource& source, bool doubleByte) {
    if (source.converter == nullptr) return true;
    sources.push_back({&source, OpenVendorConverter(source.backend, source.converter), doubleByte});
    if (sources.back().converter) return true;
    *missing = source.converter;
    return false;
  };
  for (const CodeSource& source : file.singleBytes) {
    if (!open(source, false)) return false;
  }
  if (IsDoubleByte(file.layout)) {
    for (const CodeSource& source : file.doubleBytes) {
      if (!open(source, true)) return false;
    }
  }

  const bool shifted = file.layout == Layout::DoubleByteShifted;
  std::vector<unsigned char> owner(65536, kNoSource);
  std::vector<unsigned int> characters;
  for (size_t i = 0; i < sources.size(); ++i) {
    VendorConverter& converter = *sources[i].converter;
    const CodeSource& source = *sources[i].source;
    if (!sources[i].doubleByte) {
      for (unsigned int code = source.first; code <= source.last; ++code) {
        if (IsEbcdic(file.layout) && (code == kShiftOut || code == kShiftIn)) continue;
        if (owner[code] == kNoSource && converter.Decode(std::string(1, static_cast<char>(code)), &characters) &&
            IsTableValue(characters)) {
          table->decode[code] = characters[0];
          owner[code] = static_cast<unsigned char>(i);
        }
      }
      continue;
    }
    for (unsigned int lead = source.first; lead <= source.last; ++lead) {
      for (unsigned int trail = 1; trail <= 0xFF; ++trail) {
        // Lead 0x88 and trail 0x9F give 0x889F. With leads from 0x01 these codes never meet the
        // single bytes, which share the same arrays.
        const unsigned int code = lead << 8 | trail;
        if (owner[code] != kNoSource) continue;
        if (shifted && (lead == kShiftOut || lead == kShiftIn || trail == kShiftOut || trail == kShiftIn)) continue;
        std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
        // Each decode starts in the initial single-byte state, so a shifted pair needs SO before
        // it to be read as one character, and SI after it to return.
        if (shifted) bytes = std::string(1, static_cast<char>(kShiftOut)) + bytes + static_cast<char>(kShiftIn);
        // Two single-byte characters in a row decode to two characters: no code.
        if (converter.Decode(bytes, &characters) && IsTableValue(characters)) {
          table->decode[code] = characters[0];
          owner[code] = static_cast<unsigned char>(i);
        }
      }
    }
  }

  // The code page's single bytes that no source reads.
  const unsigned char kAdded = kNoSource - 1;
  for (const AddedCode& added : file.addedCodes) {
    if (added.character == 0) break;
    // A byte that a converter does read keeps the converter's character.
    if (owner[added.code] != kNoSource) continue;
    table->decode[added.code] = added.character;
    owner[added.code] = kAdded;
  }

  // A character is written as the code of the first source that writes it
  // as one of its own codes, else as an added code of its own.
  for (unsigned int character = 0; character < 0x10000; ++character) {
    if (character >= 0xD800 && character <= 0xDFFF) continue;
    for (size_t i = 0; i < sources.size(); ++i) {
      std::string bytes;
      if (!sources[i].converter->Writes(character) || !sources[i].converter->Encode(character, &bytes)) continue;
      unsigned int code = kNone;
      if (bytes.size() == 1) code = static_cast<unsigned char>(bytes[0]);
      if (bytes.size() == 2) code = static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]);
      // A code of three or more bytes, as EUC-JP has, does not fit the table. The character is
      // marked, but a later source may still give it a usable code.
      if (code == kNone || (IsEbcdic(file.layout) && (code == kShiftOut || code == kShiftIn))) {
        if (table->written[character] == Written::NotAtAll) table->written[character] = Written::AsLongerCode;
        continue;
      }
      // The bytes may be a code this source does not own, either read by an earlier one or by
      // none; the next source is then asked.
      if (owner[code] != i) continue;
      table->encode[character] = code;
      // Reading the code back decides: if a character is written as 0x5C but 0x5C reads as
      // another, it is a single-byte fallback.
      table->written[character] = table->decode[code] == character ? Written::AsItsCode
                                  : code <= 0xFF                   ? Written::AsSingleByteFallback
                                                                   : Written::AsDoubleByteFallback;
      break;
    }
    // A mere single-byte fallback does not stop here, so an added code that reads as exactly this
    // character replaces it.
    if (table->written[character] == Written::AsItsCode || table->written[character] == Written::AsDoubleByteFallback) {
      continue;
    }
    for (const AddedCode& added : file.addedCodes) {
      if (added.character == 0) break;
      if (added.character == character && owner[added.code] == kAdded) {
        table->encode[character] = added.code;
        table->written[character] = Written::AsItsCode;
      }
    }
  }

  // The other forms of characters, written where their converter writes
  // them: a two-byte code of the file that reads as the first form.
  if (file.otherFormsFrom.converter != nullptr) {
    // Opened only now, so a failure here returns false with the table already partly filled.
    std::unique_ptr<VendorConverter> forms = OpenVendorConverter(file.otherFormsFrom.backend, file.otherFormsFrom.converter);
    if (!forms) {
      *missing = file.otherFormsFrom.converter;
      return false;
    }
    for (const char16_t* form = file.otherForms; *form != 0; ++form) {
      std::string bytes;
      // A form that a source already writes keeps its code.
      if (table->encode[*form] != kNone || !forms->Encode(*form, &bytes) || bytes.size() != 2) continue;
      const unsigned int lead = static_cast<unsigned char>(bytes[0]);
      const unsigned int code = lead << 8 | static_cast<unsigned char>(bytes[1]);
      // For CPECN, U+00B7 comes from CP936 as A1 A4: the lead lies within 0xA1 to 0xFE, so 0xA1A4
      // is used if the file reads that code. Only the writing direction changes.
      if (lead < file.otherFormsFrom.first || lead > file.otherFormsFrom.last || table->decode[code] == kNone) continue;
      table->encode[*form] = code;
      table->written[*form] = Written::AsDoubleByteFallback;
    }
  }
  return true;
}

}  // namespace reffiles
