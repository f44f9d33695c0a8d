// ICU's converters for the oracle of the table-file tests.
#include <unicode/ucnv.h>
#include <unicode/uset.h>
#include <unicode/uversion.h>

#include "VendorConverters.h"
#include "catalogue/ZETV4Codes.h"

namespace reffiles {

namespace {

// Owns one ICU converter and the set of characters ICU says it can write, filled once at
// construction. Each conversion resets the converter first, so no shift state carries over from
// the call before.
class IcuConverter : public VendorConverter {
 public:
  explicit IcuConverter(UConverter* converter) : converter_(converter), written_(uset_openEmpty()) {
    UErrorCode status = U_ZERO_ERROR;
    ucnv_getUnicodeSet(converter_, written_, UCNV_ROUNDTRIP_AND_FALLBACK_SET, &status);
    // The stop callbacks turn an unmappable or malformed sequence into an error status. ICU's
    // default puts in a substitution character and reports success, and Decode and Encode would
    // then return true.
    ucnv_setToUCallBack(converter_, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter_, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // Lets Encode return the fallback codes that written_ also covers; without it the set could
    // name characters that Encode refuses.
    ucnv_setFallback(converter_, true);
  }
  ~IcuConverter() override {
    uset_close(written_);
    ucnv_close(converter_);
  }
  IcuConverter(const IcuConverter&) = delete;
  IcuConverter& operator=(const IcuConverter&) = delete;

  bool Decode(const std::string& bytes, std::vector<unsigned int>* characters) override {
    characters->clear();
    ucnv_reset(converter_);
    UErrorCode status = U_ZERO_ERROR;
    UChar output[64];
    const int32_t units =
        ucnv_toUChars(converter_, output, 64, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    // Decode is limited to 63 units: 64 fill the buffer exactly, ICU then warns that no terminator
    // fits, and the call returns false as it does for an overflow.
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) return false;
    for (int32_t i = 0; i < units;) {
      UChar32 character;
      U16_NEXT(output, i, units, character);
      characters->push_back(static_cast<unsigned int>(character));
    }
    return true;
  }

  bool Encode(unsigned int character, std::string* bytes) override {
    ucnv_reset(converter_);
    UChar input[2];
    int32_t length = 0;
    U16_APPEND_UNSAFE(input, length, static_cast<UChar32>(character));
    UErrorCode status = U_ZERO_ERROR;
    char output[16];
    const int32_t written = ucnv_fromUChars(converter_, output, sizeof output, input, length, &status);
    if (U_FAILURE(status) || written <= 0) return false;
    bytes->assign(output, static_cast<size_t>(written));
    // A shift-out, two bytes and a shift-in, such as 0E 45 66 0F, become the bare code 45 66, so
    // callers see a two-byte code like that of an unshifted set.
    if (bytes->size() == 4 && (*bytes)[0] == static_cast<char>(zetv4::kShiftOut) &&
        (*bytes)[3] == static_cast<char>(zetv4::kShiftIn)) *bytes = bytes->substr(1, 2);
    return true;
  }

  bool Writes(unsigned int character) override { return uset_contains(written_, static_cast<UChar32>(character)); }

 private:
  UConverter* converter_;
  USet* written_;
};

}  // namespace

std::unique_ptr<VendorConverter> OpenIcuVendorConverter(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(name, &status);
  if (U_FAILURE(status) || converter == nullptr) return nullptr;
  // Only the very table named: ICU opens an alias as whatever table it names today.
  status = U_ZERO_ERROR;
  if (std::string(ucnv_getName(converter, &status)) != name) {
    // No IcuConverter owns the handle yet, so it is closed here.
    ucnv_close(converter);
    return nullptr;
  }
  return std::make_unique<IcuConverter>(converter);
}

std::string IcuVersion() {
  UVersionInfo version;
  u_getVersion(version);
  char text[U_MAX_VERSION_STRING_LENGTH];
  u_versionToString(version, text);
  return std::string("ICU ") + text;
}

}  // namespace reffiles
