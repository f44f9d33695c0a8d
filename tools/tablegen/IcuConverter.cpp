// ICU's converters as vendor converters. Decoding uses ICU's reverse
// fallbacks (codes the vendor reads but never writes) as ICU always does;
// encoding switches ICU's fallbacks on, so that a character the vendor writes
// only one way (ICU's encode-only fallback) gets its code. Every unmappable
// input stops the conversion instead of being substituted.
#include <unicode/ucnv.h>
#include <unicode/uversion.h>

#include "VendorConverter.h"
#include "catalogue/ZETV4Codes.h"

namespace v4tablegen {

namespace {

const char kShiftOut = static_cast<char>(zetv4::kShiftOut);
const char kShiftIn = static_cast<char>(zetv4::kShiftIn);

class IcuConverter : public VendorConverter {
 public:
  explicit IcuConverter(UConverter* converter) : converter_(converter) {}
  ~IcuConverter() override { ucnv_close(converter_); }
  IcuConverter(const IcuConverter&) = delete;
  IcuConverter& operator=(const IcuConverter&) = delete;

  bool Decode(const unsigned char* bytes, size_t length, unsigned short* unit) override {
    UChar32 character = 0;
    if (DecodeCount(bytes, length, &character) != 1 || !IsStorableCharacter(static_cast<unsigned int>(character))) {
      return false;
    }
    *unit = static_cast<unsigned short>(character);
    return true;
  }

  bool DecodesToCharacters(const unsigned char* bytes, size_t length) override {
    UChar32 character = 0;
    return DecodeCount(bytes, length, &character) > 0;
  }

  bool Encode(unsigned short unit, std::string* bytes) override {
    if (unit >= 0xD800 && unit <= 0xDFFF) return false;
    ucnv_reset(converter_);
    ucnv_setFallback(converter_, true);
    UErrorCode status = U_ZERO_ERROR;
    const UChar input[1] = {unit};
    char output[16];
    const int32_t length = ucnv_fromUChars(converter_, output, sizeof output, input, 1, &status);
    if (U_FAILURE(status) || length <= 0) return false;
    bytes->assign(output, static_cast<size_t>(length));
    // A stateful EBCDIC converter writes a double-byte code between SO and SI.
    if (bytes->size() == 4 && (*bytes)[0] == kShiftOut && (*bytes)[3] == kShiftIn) *bytes = bytes->substr(1, 2);
    return true;
  }

  bool Stop() {
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter_, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter_, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    return U_SUCCESS(status);
  }

 private:
  // Number of characters the bytes decode to, or -1 when they do not decode
  // completely (unmapped, illegal or cut-off input).
  int DecodeCount(const unsigned char* bytes, size_t length, UChar32* first) {
    ucnv_reset(converter_);
    UErrorCode status = U_ZERO_ERROR;
    UChar output[16];
    const int32_t units = ucnv_toUChars(converter_, output, 16, reinterpret_cast<const char*>(bytes),
                                        static_cast<int32_t>(length), &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return -1;
    int characters = 0;
    for (int32_t i = 0; i < units; ++characters) {
      UChar32 character;
      U16_NEXT(output, i, units, character);
      if (characters == 0) *first = character;
    }
    return characters;
  }

  UConverter* converter_;
};

}  // namespace

std::unique_ptr<VendorConverter> OpenIcuConverter(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(name, &status);
  if (U_FAILURE(status) || converter == nullptr) return nullptr;
  // ICU opens an unknown name as nothing, but an alias of another table as
  // that table: only the exact table the row names is taken.
  status = U_ZERO_ERROR;
  const char* canonical = ucnv_getName(converter, &status);
  auto icu = std::make_unique<IcuConverter>(converter);
  if (U_FAILURE(status) || std::string(canonical) != name || !icu->Stop()) return nullptr;
  return icu;
}

std::string IcuVersion() {
  UVersionInfo version;
  u_getVersion(version);
  char text[U_MAX_VERSION_STRING_LENGTH];
  u_versionToString(version, text);
  return std::string("ICU ") + text;
}

}  // namespace v4tablegen
