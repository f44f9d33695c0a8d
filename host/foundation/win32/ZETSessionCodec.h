// The codec of session text on Windows: the ANSI code page of the thread
// locale, through MultiByteToWideChar/WideCharToMultiByte; not exported.
#ifndef ZETSESSIONCODEC_H
#define ZETSESSIONCODEC_H

#include <stddef.h>

#include <string>

namespace zethost {
namespace detail {

class CodePageCodec {
 public:
  // codePage 0 is the built-in ASCII codec.
  explicit CodePageCodec(unsigned codePage);

  const std::string& name() const { return _name; }
  unsigned id() const { return _id; }
  unsigned codePage() const { return _codePage; }

  // At most one unit per byte; bytes that do not decode become U+FFFD.
  size_t Decode(const unsigned char* bytes, size_t length, unsigned short* units);
  // NUL-terminated into buffer (grown through ZETSpareBuffers.h); units that
  // do not encode, surrogates among them, become "?", never a look-alike
  // (a character the page holds as its other form is written as that).
  size_t Encode(const unsigned short* units, size_t count, char*& buffer, size_t& capacity);

 private:
  unsigned _codePage;
  unsigned _id;
  unsigned long _encodeFlags;  // WC_NO_BEST_FIT_CHARS where the code page takes it
  std::string _name;

  size_t DecodeEachCharacter(const unsigned char* bytes, size_t length, unsigned short* units);
  // One unit, or its other form, into at (room bytes); "?" when neither encodes.
  size_t EncodeOne(unsigned short unit, char* at, size_t room) const;
};

using SessionTextCodec = CodePageCodec;

}  // namespace detail
}  // namespace zethost

#endif
