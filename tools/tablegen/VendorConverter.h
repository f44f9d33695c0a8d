// A vendor's converter of one legacy set, asked code by code and character by
// character: what the vendor reads a code as, and what it writes a character
// as. The table files are made from these answers.
#ifndef V4TABLEGEN_VENDORCONVERTER_H
#define V4TABLEGEN_VENDORCONVERTER_H

#include <cstddef>
#include <memory>
#include <string>

namespace v4tablegen {

enum class Backend { Iconv, Icu };

class VendorConverter {
 public:
  virtual ~VendorConverter() = default;

  // The one UCS-2 unit that bytes decode to, each call from the converter's
  // initial state; false when they do not decode completely to exactly one
  // character that a table file can hold. Codes the vendor reads only (ICU's
  // reverse fallbacks) decode like any other.
  virtual bool Decode(const unsigned char* bytes, size_t length, unsigned short* unit) = 0;
  // True when bytes decode completely to at least one character: a lead byte
  // of a two-byte code does not.
  virtual bool DecodesToCharacters(const unsigned char* bytes, size_t length) = 0;
  // The bytes the vendor writes the character as, its encode-only fallbacks
  // included; false when it has none. A shifted set's double-byte code comes
  // without its shift bytes.
  virtual bool Encode(unsigned short unit, std::string* bytes) = 0;
};

// The converter of that name, or null when the backend lacks it.
std::unique_ptr<VendorConverter> OpenIconvConverter(const char* name);
std::unique_ptr<VendorConverter> OpenIcuConverter(const char* name);
std::unique_ptr<VendorConverter> OpenVendorConverter(Backend backend, const char* name);

// "glibc 2.36", "ICU 72.1": the backend and version that a file names, as
// the library loaded at run time reports it.
std::string IconvVersion();
std::string IcuVersion();
std::string BackendVersion(Backend backend);

// A BMP character that a table file can hold: no surrogate, no replacement
// character U+FFFD (a code the vendor knows but cannot map is better left to
// the reader's LOW LINE fill), no U+FFFE (the forward tables' fail mark).
bool IsStorableCharacter(unsigned int character);

}  // namespace v4tablegen

#endif
