#include "IconvCodeMapping.h"

#include <memory>

#include "HalfWidthKatakana.h"

namespace v4tablegen {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
const unsigned char kShiftOut = 0x0E;
const unsigned char kShiftIn = 0x0F;
const unsigned int kBmpLimit = 0x10000;
const unsigned int kSurrogateFirst = 0xD800;
const unsigned int kSurrogateLast = 0xDFFF;
// iconv's answer for a code it knows but cannot map: leaving the code out
// gives it the reader's LOW LINE fill instead of a real character's slot in
// the inverse table.
const unsigned int kReplacementCharacter = 0xFFFD;
// The forward tables' mark of a code that fails a conversion.
const unsigned int kFailMark = 0xFFFE;

bool IsStorableUnit(unsigned int character) {
  if (character >= kBmpLimit) return false;
  if (character >= kSurrogateFirst && character <= kSurrogateLast) return false;
  return character != kReplacementCharacter && character != kFailMark;
}

// Bytes that the library's shifted double-byte conversion never takes as
// part of a double-byte code: the terminator and the shift bytes themselves.
bool IsShiftedCodeByte(unsigned int byte) { return byte != 0x00 && byte != kShiftOut && byte != kShiftIn; }

}  // namespace

IconvDecoder::IconvDecoder(const char* converter) : handle_(iconv_open("UTF-32BE", converter)) {}

bool IconvDecoder::IsOpen() const { return handle_ != kNoConverter; }

IconvDecoder::~IconvDecoder() {
  if (IsOpen()) iconv_close(handle_);
}

int IconvDecoder::Decode(const unsigned char* bytes, size_t length, unsigned int* firstCharacter) {
  if (!IsOpen()) return -1;
  iconv(handle_, nullptr, nullptr, nullptr, nullptr);
  char input[8];
  if (length > sizeof input) return -1;
  for (size_t i = 0; i < length; ++i) input[i] = static_cast<char>(bytes[i]);
  unsigned char output[64];
  char* in = input;
  size_t inLeft = length;
  char* out = reinterpret_cast<char*>(output);
  size_t outLeft = sizeof output;
  if (iconv(handle_, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) return -1;
  // Flush: a stateful converter may hold back output until its state is reset.
  if (iconv(handle_, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) return -1;
  if (inLeft != 0) return -1;
  size_t written = sizeof output - outLeft;
  int characters = static_cast<int>(written / 4);
  if (characters > 0) {
    *firstCharacter = static_cast<unsigned int>(output[0]) << 24 | static_cast<unsigned int>(output[1]) << 16 |
                      static_cast<unsigned int>(output[2]) << 8 | static_cast<unsigned int>(output[3]);
  }
  return characters;
}

bool IconvDecoder::DecodeToOneUnit(const unsigned char* bytes, size_t length, unsigned short* unit) {
  unsigned int character = 0;
  if (Decode(bytes, length, &character) != 1 || !IsStorableUnit(character)) return false;
  *unit = static_cast<unsigned short>(character);
  return true;
}

bool IconvDecoder::DecodesToCharacters(const unsigned char* bytes, size_t length) {
  unsigned int character = 0;
  return Decode(bytes, length, &character) > 0;
}

namespace {

// In EBCDIC text 0x0E and 0x0F are shift-out and shift-in, which the library
// handles itself: no table line may turn a character into a shift byte.
bool HasShiftBytes(CodeLayout layout) {
  return layout == CodeLayout::SingleByteEbcdic || layout == CodeLayout::DoubleByteShifted;
}

void CollectSingleBytes(IconvDecoder& decoder, const SingleByteSource& source, bool skipShiftBytes,
                        std::vector<CodeMapping>* mappings) {
  for (unsigned int code = source.first; code <= source.last; ++code) {
    if (skipShiftBytes && (code == kShiftOut || code == kShiftIn)) continue;
    const unsigned char byte = static_cast<unsigned char>(code);
    unsigned short unit = 0;
    if (decoder.DecodeToOneUnit(&byte, 1, &unit)) mappings->push_back({code, unit});
  }
}

// A two-byte code starts with a byte that is no character on its own; two
// single-byte characters in a row are not a code.
void CollectUnshiftedPairs(IconvDecoder& decoder, std::vector<CodeMapping>* mappings) {
  for (unsigned int lead = 0x01; lead <= 0xFF; ++lead) {
    unsigned char bytes[2] = {static_cast<unsigned char>(lead), 0};
    if (decoder.DecodesToCharacters(bytes, 1)) continue;
    for (unsigned int trail = 0x01; trail <= 0xFF; ++trail) {
      bytes[1] = static_cast<unsigned char>(trail);
      unsigned short unit = 0;
      if (decoder.DecodeToOneUnit(bytes, 2, &unit)) mappings->push_back({lead << 8 | trail, unit});
    }
  }
}

void CollectShiftedPairs(IconvDecoder& decoder, std::vector<CodeMapping>* mappings) {
  for (unsigned int lead = 0x01; lead <= 0xFF; ++lead) {
    if (!IsShiftedCodeByte(lead)) continue;
    for (unsigned int trail = 0x01; trail <= 0xFF; ++trail) {
      if (!IsShiftedCodeByte(trail)) continue;
      const unsigned char bytes[4] = {kShiftOut, static_cast<unsigned char>(lead), static_cast<unsigned char>(trail),
                                      kShiftIn};
      unsigned short unit = 0;
      if (decoder.DecodeToOneUnit(bytes, sizeof bytes, &unit)) mappings->push_back({lead << 8 | trail, unit});
    }
  }
}

}  // namespace

CollectResult CollectCodeMappings(const TableFileRow& row, std::vector<CodeMapping>* mappings,
                                  std::string* missingConverter) {
  mappings->clear();
  std::vector<std::unique_ptr<IconvDecoder>> decoders;
  for (const SingleByteSource& source : row.sources) {
    if (source.converter == nullptr) break;
    decoders.push_back(std::make_unique<IconvDecoder>(source.converter));
    if (!decoders.back()->IsOpen()) {
      *missingConverter = source.converter;
      mappings->clear();
      return CollectResult::MissingConverter;
    }
    CollectSingleBytes(*decoders.back(), source, HasShiftBytes(row.layout), mappings);
  }
  if (decoders.empty()) return CollectResult::BadRow;
  if (row.layout == CodeLayout::DoubleByteUnshifted) CollectUnshiftedPairs(*decoders.front(), mappings);
  if (row.layout == CodeLayout::DoubleByteShifted) CollectShiftedPairs(*decoders.front(), mappings);
  if (row.adjustment == CodeAdjustment::HalfWidthKatakana) {
    for (CodeMapping& mapping : *mappings) mapping.ucs2 = HalfWidthFormOf(mapping.ucs2);
  }
  // The file's code order is what makes a later code win for a shared value
  // in the inverse table: the sources of a row must keep it ascending.
  for (size_t i = 1; i < mappings->size(); ++i) {
    if ((*mappings)[i - 1].code >= (*mappings)[i].code) return CollectResult::BadRow;
  }
  return CollectResult::Collected;
}

}  // namespace v4tablegen
