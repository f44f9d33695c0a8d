#include "TableFileContent.h"

#include <algorithm>
#include <string>
#include <map>
#include <memory>
#include <utility>

#include "catalogue/ZETV4Codes.h"

namespace v4tablegen {

namespace {

using zetv4::kShiftIn;
using zetv4::kShiftOut;
const unsigned int kCodeSpace = 0x10000;

bool HasShiftBytes(CodeLayout layout) {
  return layout == CodeLayout::SingleByteEbcdic || layout == CodeLayout::DoubleByteShifted;
}

// Bytes that the library's shifted double-byte conversion never takes as
// part of a double-byte code: the terminator and the shift bytes themselves.
bool IsShiftedCodeByte(unsigned int byte) { return byte != 0x00 && byte != kShiftOut && byte != kShiftIn; }

// The converters of a row, each opened once, by source.
class Converters {
 public:
  VendorConverter* Open(const CodeSource& source) {
    const auto key = std::make_pair(source.backend, std::string(source.converter));
    auto found = open_.find(key);
    if (found == open_.end()) found = open_.emplace(key, OpenVendorConverter(source.backend, source.converter)).first;
    return found->second.get();
  }

 private:
  std::map<std::pair<Backend, std::string>, std::unique_ptr<VendorConverter>> open_;
};

struct Source {
  const CodeSource* source;
  VendorConverter* converter;
  bool doubleByte;
};

// Which source gave each code: a character is written only as a code of the
// source whose converter writes it so.
const unsigned char kNoSource = 0xFF;

void CollectSingleBytes(const Source& source, unsigned char index, bool skipShiftBytes,
                        std::vector<unsigned int>* decode, std::vector<unsigned char>* owner) {
  for (unsigned int code = source.source->first; code <= source.source->last; ++code) {
    if (skipShiftBytes && (code == kShiftOut || code == kShiftIn)) continue;
    const unsigned char byte = static_cast<unsigned char>(code);
    unsigned short unit = 0;
    if ((*owner)[code] == kNoSource && source.converter->Decode(&byte, 1, &unit)) {
      (*decode)[code] = unit;
      (*owner)[code] = index;
    }
  }
}

// An unshifted two-byte code starts with a byte that is no character on its
// own; two single-byte characters in a row are not a code.
void CollectDoubleBytes(const Source& source, unsigned char index, bool shifted, std::vector<unsigned int>* decode,
                        std::vector<unsigned char>* owner) {
  for (unsigned int lead = std::max(1u, unsigned(source.source->first)); lead <= source.source->last; ++lead) {
    const unsigned char leadByte = static_cast<unsigned char>(lead);
    if (shifted ? !IsShiftedCodeByte(lead) : source.converter->DecodesToCharacters(&leadByte, 1)) continue;
    for (unsigned int trail = 0x01; trail <= 0xFF; ++trail) {
      if (shifted && !IsShiftedCodeByte(trail)) continue;
      const unsigned int code = lead << 8 | trail;
      if ((*owner)[code] != kNoSource) continue;
      const unsigned char pair[2] = {leadByte, static_cast<unsigned char>(trail)};
      const unsigned char shiftedPair[4] = {kShiftOut, pair[0], pair[1], kShiftIn};
      unsigned short unit = 0;
      if (shifted ? source.converter->Decode(shiftedPair, sizeof shiftedPair, &unit)
                  : source.converter->Decode(pair, sizeof pair, &unit)) {
        (*decode)[code] = unit;
        (*owner)[code] = index;
      }
    }
  }
}

// The code a converter writes a character as, when a table file can hold it.
unsigned int EncodedCode(VendorConverter* converter, unsigned short character) {
  std::string bytes;
  if (!converter->Encode(character, &bytes)) return kNoCode;
  if (bytes.size() == 1) return static_cast<unsigned char>(bytes[0]);
  if (bytes.size() == 2) return static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]);
  return kNoCode;
}

}  // namespace

CollectResult CollectTableFile(const TableFileRow& row, TableFileContent* content, std::string* missingConverter) {
  *content = TableFileContent();
  Converters converters;
  std::vector<Source> sources;
  const bool doubleByteLayout =
      row.layout == CodeLayout::DoubleByteUnshifted || row.layout == CodeLayout::DoubleByteShifted;
  auto add = [&](const CodeSource& source, bool doubleByte) {
    if (source.converter == nullptr) return true;
    VendorConverter* converter = converters.Open(source);
    if (converter == nullptr) {
      *missingConverter = source.converter;
      return false;
    }
    const std::string version = BackendVersion(source.backend);
    if (std::find(content->versions.begin(), content->versions.end(), version) == content->versions.end()) {
      content->versions.push_back(version);
    }
    sources.push_back({&source, converter, doubleByte});
    return true;
  };
  for (const CodeSource& source : row.singleBytes) {
    if (!add(source, false)) return CollectResult::MissingConverter;
  }
  if (doubleByteLayout) {
    for (const CodeSource& source : row.doubleBytes) {
      if (!add(source, true)) return CollectResult::MissingConverter;
    }
  }
  if (sources.empty()) return CollectResult::BadRow;
  // Consulted only for characters no source writes (after them).
  const size_t codeSources = sources.size();
  if (doubleByteLayout) {
    for (const CodeSource& source : row.encodeOnly) {
      if (!add(source, true)) return CollectResult::MissingConverter;
    }
  }

  std::vector<unsigned int> decode(kCodeSpace, kNoCharacter);
  std::vector<unsigned char> owner(kCodeSpace, kNoSource);
  for (size_t i = 0; i < codeSources; ++i) {
    const unsigned char index = static_cast<unsigned char>(i);
    if (sources[i].doubleByte) {
      CollectDoubleBytes(sources[i], index, row.layout == CodeLayout::DoubleByteShifted, &decode, &owner);
    } else {
      CollectSingleBytes(sources[i], index, HasShiftBytes(row.layout), &decode, &owner);
    }
  }

  // Added codes fill single bytes that no source reads.
  const unsigned char kAddedSource = kNoSource - 1;
  for (const AddedCode& added : row.addedCodes) {
    if (added.character == 0) break;
    if (owner[added.code] != kNoSource || !IsStorableCharacter(added.character)) continue;
    decode[added.code] = added.character;
    owner[added.code] = kAddedSource;
  }
  auto addedCodeOf = [&row, &owner, kAddedSource](unsigned int character) {
    for (const AddedCode& added : row.addedCodes) {
      if (added.character == 0) break;
      if (added.character == character && owner[added.code] == kAddedSource) return unsigned(added.code);
    }
    return kNoCode;
  };

  // Each character is written as the code of the first source that writes it
  // as one of its own codes. An encode-only fallback into a single byte is
  // left out: a single-byte file has room for one line per code only (the
  // readers stop after 256 lines), the partner's single bytes replace a
  // double-byte file's own, and such a fallback turns a character into
  // another without notice (U+00A5 YEN SIGN into the path separator 0x5C).
  // The character is written as the substitute instead, as ICU's own
  // converters do unless told to use fallbacks.
  std::vector<unsigned int> encode(kCodeSpace, kNoCode);
  for (unsigned int character = 0; character < kCodeSpace; ++character) {
    if (!IsStorableCharacter(character)) continue;
    for (size_t i = 0; i < codeSources; ++i) {
      const unsigned int code = EncodedCode(sources[i].converter, static_cast<unsigned short>(character));
      if (code == kNoCode || owner[code] != i) continue;
      if (code <= 0xFF && decode[code] != character) {
        ++content->singleByteFallbacksLeftOut;
      } else {
        encode[character] = code;
      }
      break;
    }
    if (encode[character] == kNoCode) encode[character] = addedCodeOf(character);
    const bool otherForm = std::char_traits<char16_t>::find(row.otherForms, std::char_traits<char16_t>::length(
                                                                row.otherForms), static_cast<char16_t>(character)) != nullptr;
    for (size_t i = codeSources; otherForm && i < sources.size() && encode[character] == kNoCode; ++i) {
      const unsigned int code = EncodedCode(sources[i].converter, static_cast<unsigned short>(character));
      const unsigned int lead = code >> 8;
      if (code == kNoCode || code <= 0xFF || lead < sources[i].source->first || lead > sources[i].source->last ||
          decode[code] == kNoCharacter || decode[code] == character)
        continue;
      encode[character] = code;
    }
  }

  OrderedLines ordered = OrderTableLines(decode, encode);
  content->lines = std::move(ordered.lines);
  content->conflicts = std::move(ordered.conflicts);
  std::vector<unsigned int> writtenAs(kCodeSpace, kNoCode);
  for (const TableLine& line : content->lines) writtenAs[line.ucs2] = line.code;
  for (unsigned int code = 0; code < kCodeSpace; ++code) {
    if (decode[code] == kNoCharacter) continue;
    ++content->codes;
    if (writtenAs[decode[code]] != code) ++content->readOnlyCodes;
  }
  content->encodeOnlyLines = content->lines.size() - content->codes;
  return CollectResult::Collected;
}

}  // namespace v4tablegen
