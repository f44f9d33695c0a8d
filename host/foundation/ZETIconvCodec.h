// One 8-bit code page converted to and from UCS-2 with glibc iconv; not exported.
#ifndef ZETICONVCODEC_H
#define ZETICONVCODEC_H

#include <iconv.h>
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace zethost {
namespace detail {

// Stateless pages of at most two bytes per character are converted through
// tables read out of iconv: the single bytes when the codec is opened, byte
// pairs and units the first time each one is met. The result is exactly what
// iconv gives, several times faster. Stateful pages (whose converters hold
// back a base character for a following combining mark) run through iconv.
class IconvCodec {
 public:
  // Null when iconv does not know the name.
  static IconvCodec* Open(const char* name, bool stateful);
  // The built-in ASCII codec (no iconv needed).
  static IconvCodec* Ascii();

  const std::string& name() const { return _name; }

  // At most one unit per byte; undecodable bytes and characters outside the
  // BMP become U+FFFD, one per byte that starts them.
  size_t Decode(const unsigned char* bytes, size_t length, unsigned short* units);
  // NUL-terminated into buffer (grown with new[]/delete[]); characters that do
  // not encode become "?". Returns the length.
  size_t Encode(const unsigned short* units, size_t count, char*& buffer, size_t& capacity);

 private:
  IconvCodec() = default;

  uint32_t ProbePair(unsigned char lead, unsigned char trail);
  uint32_t ProbeUnit(unsigned short unit);
  size_t DecodeByTable(const unsigned char* bytes, size_t length, unsigned short* units);
  size_t EncodeByTable(const unsigned short* units, size_t count, char* buffer);
  size_t DecodeByIconv(const unsigned char* bytes, size_t length, unsigned short* units);
  size_t EncodeByIconv(const unsigned short* units, size_t count, char*& buffer, size_t& capacity);

  std::string _name;
  iconv_t _toUcs2 = reinterpret_cast<iconv_t>(-1);  // none for ASCII
  iconv_t _fromUcs2 = reinterpret_cast<iconv_t>(-1);
  bool _asciiIdentity = false;  // bytes 0x00..0x7F are U+0000..U+007F both ways
  bool _tabled = false;
  unsigned short _singleUnit[256] = {};  // tabled: unit of each single byte
  bool _leadByte[256] = {};              // tabled: the byte begins a pair
  std::vector<uint32_t> _pairUnit;       // tabled pages with lead bytes: by lead x 256 + trail
  std::vector<uint32_t> _unitCode;       // tabled: by unit
};

}  // namespace detail
}  // namespace zethost

#endif
