// Built instead of IcuVendorConverter.cpp where ICU is not installed: every
// ICU converter is missing, so the files made from ICU are skipped.
#include "VendorConverters.h"

namespace reffiles {

std::unique_ptr<VendorConverter> OpenIcuVendorConverter(const char*) { return nullptr; }

std::string IcuVersion() { return "ICU (not installed)"; }

}  // namespace reffiles
