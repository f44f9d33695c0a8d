// The vendors' converters as the oracle of the table-file tests: what ICU or
// glibc's iconv reads some bytes as, and the bytes each writes a character as.
#ifndef REFFILES_VENDORCONVERTERS_H
#define REFFILES_VENDORCONVERTERS_H

#include <memory>
#include <string>
#include <vector>

namespace reffiles {

enum class Backend { Iconv, Icu };

class VendorConverter {
 public:
  virtual ~VendorConverter() = default;
  // The characters the bytes decode to, from the converter's initial state;
  // false when they do not decode completely.
  virtual bool Decode(const std::string& bytes, std::vector<unsigned int>* characters) = 0;
  // The bytes the vendor writes the character as, its encode-only fallbacks
  // included (ICU's are switched on); false when it has none. A stateful
  // EBCDIC set's double-byte code comes without its shift bytes.
  virtual bool Encode(unsigned int character, std::string* bytes) = 0;
  // False for a character the vendor's own list says it cannot write (ICU's
  // set of round-trip and fallback characters); true where the vendor keeps
  // no such list, so that Encode decides.
  virtual bool Writes(unsigned int character) = 0;
};

// Null when the backend has no converter of that name.
std::unique_ptr<VendorConverter> OpenVendorConverter(Backend backend, const char* name);

// "ICU 72.1", "glibc 2.36": the backend and version loaded at run time, as a
// table file's first header line names it.
std::string VersionOf(Backend backend);

// The ICU side of the two above; without ICU, no converter and a version that
// no file names.
std::unique_ptr<VendorConverter> OpenIcuVendorConverter(const char* name);
std::string IcuVersion();
// The same of glibc's iconv; without it (Windows), none.
std::unique_ptr<VendorConverter> OpenIconvVendorConverter(const char* name);
std::string IconvVersion();

// UTF-8 text as UCS-2 units; false for text outside the BMP.
bool Utf8ToUcs2(const std::string& utf8, std::u16string* units);
// Text between UTF-8 and a legacy set with glibc's iconv (on Windows with
// the system's converters, for UTF-8, UTF-16BE and CP932 only); false when
// it does not convert.
bool IconvConvert(const char* to, const char* from, const std::string& input, std::string* output);

}  // namespace reffiles

#endif
