// glibc's iconv as the oracle of the table-file tests (Linux).
#include "VendorConverters.h"

#include <gnu/libc-version.h>
#include <iconv.h>

namespace reffiles {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
const size_t kFailed = static_cast<size_t>(-1);

// Converts all of input from the initial state; false on any error.
bool ConvertAll(iconv_t handle, const std::string& input, std::string* output) {
  // The handle serves many calls, so shift state left by an earlier or failed conversion is
  // cleared before the new input.
  iconv(handle, nullptr, nullptr, nullptr, nullptr);
  std::string in(input);
  char* inPointer = in.empty() ? nullptr : &in[0];
  size_t inLeft = in.size();
  // Four output bytes for each input byte plus 64, so a 2-byte input gets 72. Output that does not
  // fit makes iconv fail, and the result is false, not a shortened text.
  std::string out(4 * input.size() + 64, '\0');
  char* outPointer = &out[0];
  size_t outLeft = out.size();
  if (inLeft != 0 && iconv(handle, &inPointer, &inLeft, &outPointer, &outLeft) == kFailed) return false;
  // A call without input writes out what the converter still holds back, such as a pending
  // character or a closing shift sequence, which the result would otherwise lack.
  if (iconv(handle, nullptr, nullptr, &outPointer, &outLeft) == kFailed) return false;
  out.resize(out.size() - outLeft);
  *output = out;
  return inLeft == 0;
}

// High byte first and without a byte order mark, as the encoder opened from UTF-32BE reads it:
// 0x3042 becomes 00 00 30 42.
std::string Utf32(unsigned int character) {
  return {static_cast<char>(character >> 24), static_cast<char>(character >> 16 & 0xFF),
          static_cast<char>(character >> 8 & 0xFF), static_cast<char>(character & 0xFF)};
}

class IconvConverter : public VendorConverter {
 public:
  IconvConverter(iconv_t decoder, iconv_t encoder) : decoder_(decoder), encoder_(encoder) {}
  ~IconvConverter() override {
    iconv_close(decoder_);
    iconv_close(encoder_);
  }
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;

  bool Decode(const std::string& bytes, std::vector<unsigned int>* characters) override {
    characters->clear();
    std::string utf32;
    if (!ConvertAll(decoder_, bytes, &utf32)) return false;
    for (size_t i = 0; i + 4 <= utf32.size(); i += 4) {
      // Read as unsigned char because a plain char of 0x80 or more may be negative and would
      // sign-extend over the higher bits.
      const unsigned char* p = reinterpret_cast<const unsigned char*>(&utf32[i]);
      characters->push_back(static_cast<unsigned int>(p[0]) << 24 | static_cast<unsigned int>(p[1]) << 16 |
                            static_cast<unsigned int>(p[2]) << 8 | p[3]);
    }
    return true;
  }

  bool Encode(unsigned int character, std::string* bytes) override {
    // A conversion that succeeds but yields no bytes counts as having no code.
    return ConvertAll(encoder_, Utf32(character), bytes) && !bytes->empty();
  }

  bool Writes(unsigned int) override { return true; }

 private:
  iconv_t decoder_;
  iconv_t encoder_;
};

}  // namespace

std::unique_ptr<VendorConverter> OpenIconvVendorConverter(const char* name) {
  const iconv_t decoder = iconv_open("UTF-32BE", name);
  if (decoder == kNoConverter) return nullptr;
  const iconv_t encoder = iconv_open(name, "UTF-32BE");
  if (encoder == kNoConverter) {
    // No IconvConverter owns the decoder yet, so it is closed here.
    iconv_close(decoder);
    return nullptr;
  }
  return std::make_unique<IconvConverter>(decoder, encoder);
}

std::string IconvVersion() { return std::string("glibc ") + gnu_get_libc_version(); }

bool IconvConvert(const char* to, const char* from, const std::string& input, std::string* output) {
  iconv_t handle = iconv_open(to, from);
  if (handle == kNoConverter) return false;
  const bool converted = ConvertAll(handle, input, output);
  iconv_close(handle);
  return converted;
}

bool Utf8ToUcs2(const std::string& utf8, std::u16string* units) {
  std::string utf16;
  if (!IconvConvert("UTF-16BE", "UTF-8", utf8, &utf16)) return false;
  units->clear();
  for (size_t i = 0; i + 2 <= utf16.size(); i += 2) {
    const unsigned int unit = static_cast<unsigned char>(utf16[i]) << 8 | static_cast<unsigned char>(utf16[i + 1]);
    // A character outside the BMP arrives as a surrogate pair: U+1F600 is D83D DE00 and stops at
    // D83D, with the units before it already in the output.
    if (unit >= 0xD800 && unit <= 0xDFFF) return false;
    units->push_back(static_cast<char16_t>(unit));
  }
  return true;
}

}  // namespace reffiles
