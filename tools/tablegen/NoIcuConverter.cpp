// Built instead of IcuConverter.cpp where ICU is not installed: every ICU
// converter is missing, so the files made from ICU are skipped.
#include "VendorConverter.h"

namespace v4tablegen {

std::unique_ptr<VendorConverter> OpenIcuConverter(const char*) { return nullptr; }

std::string IcuVersion() { return "ICU (not installed)"; }

}  // namespace v4tablegen
