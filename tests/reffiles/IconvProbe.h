// glibc iconv as the oracle of the table-file tests: what a converter makes
// of some bytes, and the bytes it makes of some text.
#ifndef REFFILES_ICONVPROBE_H
#define REFFILES_ICONVPROBE_H

#include <iconv.h>

#include <string>
#include <vector>

namespace reffiles {

bool HasConverter(const char* converter);

// Decodes from a legacy set, each call from the converter's initial state.
class LegacyDecoder {
 public:
  explicit LegacyDecoder(const char* converter);
  ~LegacyDecoder();
  LegacyDecoder(const LegacyDecoder&) = delete;
  LegacyDecoder& operator=(const LegacyDecoder&) = delete;

  bool IsOpen() const;
  // The characters the bytes decode to; false when they do not decode completely.
  bool Decode(const std::string& bytes, std::vector<unsigned int>* characters);

 private:
  iconv_t handle_;
};

// UTF-8 text in a legacy set; false when the set cannot hold it.
bool EncodeUtf8(const char* converter, const std::string& utf8, std::string* bytes);
// UTF-8 text as UCS-2 units; false for text outside the BMP.
bool Utf8ToUcs2(const std::string& utf8, std::u16string* units);

}  // namespace reffiles

#endif
