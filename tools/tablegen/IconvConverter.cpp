// glibc's iconv as a vendor converter.
#include <gnu/libc-version.h>
#include <iconv.h>

#include "VendorConverter.h"

namespace v4tablegen {

namespace {

// iconv_open reports failure as this value and not as null, so a null test would miss it.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Owns both handles and closes them once, which is why copying is deleted. The destructor closes
// without a check, so the constructor must get two handles that opened.
class IconvConverter : public VendorConverter {
 public:
  IconvConverter(iconv_t decoder, iconv_t encoder) : decoder_(decoder), encoder_(encoder) {}
  ~IconvConverter() override {
    iconv_close(decoder_);
    iconv_close(encoder_);
  }
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;

  bool Decode(const unsigned char* bytes, size_t length, unsigned short* unit) override {
    unsigned int character = 0;
    // The count is tested first because character is set only when something was decoded.
    if (DecodeCount(bytes, length, &character) != 1 || !IsStorableCharacter(character)) return false;
    *unit = static_cast<unsigned short>(character);
    return true;
  }

  bool DecodesToCharacters(const unsigned char* bytes, size_t length) override {
    unsigned int character = 0;
    return DecodeCount(bytes, length, &character) > 0;
  }

  bool Encode(unsigned short unit, std::string* bytes) override {
    // The unit as one big-endian UTF-32 character, the form the encoder was opened for: U+30A2
    // becomes 00 00 30 A2.
    char input[4] = {0, 0, static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
    char output[16];
    if (!Convert(encoder_, input, sizeof input, output, sizeof output, bytes)) return false;
    return !bytes->empty();
  }

 private:
  // Converts all of input from the converter's initial state, flushing its
  // state at the end; false when input does not convert completely.
  static bool Convert(iconv_t handle, char* input, size_t length, char* output, size_t room, std::string* result) {
    // Drops any shift state an earlier or failed call left behind, so results do not depend on
    // call order.
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    char* in = input;
    size_t inLeft = length;
    char* out = output;
    size_t outLeft = room;
    if (iconv(handle, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1)) return false;
    // A stateful converter may still write bytes here, so the flush comes before the output length
    // is taken.
    if (iconv(handle, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) return false;
    if (inLeft != 0) return false;
    result->assign(output, room - outLeft);
    return true;
  }

  // Number of characters the bytes decode to, or -1.
  int DecodeCount(const unsigned char* bytes, size_t length, unsigned int* first) {
    // iconv takes a non-const input pointer, hence the copy; longer input is refused before it
    // could overrun the array.
    char input[8];
    if (length > sizeof input) return -1;
    for (size_t i = 0; i < length; ++i) input[i] = static_cast<char>(bytes[i]);
    char output[64];
    std::string decoded;
    if (!Convert(decoder_, input, length, output, sizeof output, &decoded)) return -1;
    // Going through unsigned char keeps bytes from 0x80 up from sign-extending: 00 00 FF 61 gives
    // 0xFF61.
    if (decoded.size() >= 4) {
      *first = static_cast<unsigned int>(static_cast<unsigned char>(decoded[0])) << 24 |
               static_cast<unsigned int>(static_cast<unsigned char>(decoded[1])) << 16 |
               static_cast<unsigned int>(static_cast<unsigned char>(decoded[2])) << 8 |
               static_cast<unsigned int>(static_cast<unsigned char>(decoded[3]));
    }
    return static_cast<int>(decoded.size() / 4);
  }

  iconv_t decoder_;
  iconv_t encoder_;
};

}  // namespace

std::unique_ptr<VendorConverter> OpenIconvConverter(const char* name) {
  const iconv_t decoder = iconv_open("UTF-32BE", name);
  if (decoder == kNoConverter) return nullptr;
  const iconv_t encoder = iconv_open(name, "UTF-32BE");
  if (encoder == kNoConverter) {
    // No IconvConverter owns the decoder yet, so it must be closed by hand here.
    iconv_close(decoder);
    return nullptr;
  }
  return std::make_unique<IconvConverter>(decoder, encoder);
}

std::string IconvVersion() { return std::string("glibc ") + gnu_get_libc_version(); }

}  // namespace v4tablegen
