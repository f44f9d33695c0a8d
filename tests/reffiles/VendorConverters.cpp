// The backend of a converter the tests ask for.
#include "VendorConverters.h"

namespace reffiles {

std::unique_ptr<VendorConverter> OpenVendorConverter(Backend backend, const char* name) {
  return backend == Backend::Icu ? OpenIcuVendorConverter(name) : OpenIconvVendorConverter(name);
}

std::string VersionOf(Backend backend) { return backend == Backend::Iconv ? IconvVersion() : IcuVersion(); }

}  // namespace reffiles
