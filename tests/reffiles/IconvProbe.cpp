/*
 * Converts text between encodings with iconv and reports each failure as a false return. One-off
 * conversions open and close their own handle, while LegacyDecoder keeps one from construction to
 * destruction and reuses it for each Decode. Both routes end in ConvertAll, which sets its output
 * only once iconv has accepted the whole input.
 */
#include "IconvProbe.h"

namespace reffiles {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
const size_t kFailed = static_cast<size_t>(-1);

// Converts all of input, growing the output as needed; false on any error.
bool ConvertAll(iconv_t handle, const std::string& input, std::string* output) {
  // Returns the handle to its initial shift state, since a decoder's handle may still carry state
  // from an earlier or failed call.
  iconv(handle, nullptr, nullptr, nullptr, nullptr);
  std::string in(input);
  char* inPointer = in.empty() ? nullptr : &in[0];
  size_t inLeft = in.size();
  // Room for four bytes per input byte, one UTF-32 character each, plus 64: 10 bytes of input get
  // 104.
  std::string out(4 * input.size() + 64, '\0');
  char* outPointer = &out[0];
  size_t outLeft = out.size();
  if (inLeft != 0 && iconv(handle, &inPointer, &inLeft, &outPointer, &outLeft) == kFailed) return false;
  // A null input makes iconv write any closing shift sequence, which stateful encodings need to be
  // complete.
  if (iconv(handle, nullptr, nullptr, &outPointer, &outLeft) == kFailed) return false;
  out.resize(out.size() - outLeft);
  *output = out;
  return inLeft == 0;
}

bool ConvertWith(const char* to, const char* from, const std::string& input, std::string* output) {
  iconv_t handle = iconv_open(to, from);
  if (handle == kNoConverter) return false;
  bool converted = ConvertAll(handle, input, output);
  iconv_close(handle);
  return converted;
}

}  // namespace

bool HasConverter(const char* converter) {
  iconv_t handle = iconv_open("UTF-32BE", converter);
  if (handle == kNoConverter) return false;
  iconv_close(handle);
  return true;
}

LegacyDecoder::LegacyDecoder(const char* converter) : handle_(iconv_open("UTF-32BE", converter)) {}

LegacyDecoder::~LegacyDecoder() {
  if (IsOpen()) iconv_close(handle_);
}

bool LegacyDecoder::IsOpen() const { return handle_ != kNoConverter; }

bool LegacyDecoder::Decode(const std::string& bytes, std::vector<unsigned int>* characters) {
  // Cleared before anything can fail, so a false return leaves the list empty.
  characters->clear();
  std::string utf32;
  if (!IsOpen() || !ConvertAll(handle_, bytes, &utf32)) return false;
  // Big-endian groups of four are assembled by hand, whatever the host's byte order: 00 00 00 41
  // gives 0x41.
  for (size_t i = 0; i + 4 <= utf32.size(); i += 4) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&utf32[i]);
    characters->push_back(static_cast<unsigned int>(p[0]) << 24 | static_cast<unsigned int>(p[1]) << 16 |
                          static_cast<unsigned int>(p[2]) << 8 | p[3]);
  }
  return true;
}

bool EncodeUtf8(const char* converter, const std::string& utf8, std::string* bytes) {
  return ConvertWith(converter, "UTF-8", utf8, bytes);
}

bool Utf8ToUcs2(const std::string& utf8, std::u16string* units) {
  std::string utf16;
  if (!ConvertWith("UTF-16BE", "UTF-8", utf8, &utf16)) return false;
  units->clear();
  for (size_t i = 0; i + 2 <= utf16.size(); i += 2) {
    const unsigned int unit = static_cast<unsigned char>(utf16[i]) << 8 | static_cast<unsigned char>(utf16[i + 1]);
    // A surrogate means a character above U+FFFF, which UCS-2 cannot hold; units then keeps those
    // already converted.
    if (unit >= 0xD800 && unit <= 0xDFFF) return false;
    units->push_back(static_cast<char16_t>(unit));
  }
  return true;
}

}  // namespace reffiles
