// Built instead of IconvConverter.cpp where there is no glibc (Windows):
// every iconv converter is missing, so the files made from iconv are skipped.
#include "VendorConverter.h"

namespace v4tablegen {

std::unique_ptr<VendorConverter> OpenIconvConverter(const char*) { return nullptr; }

std::string IconvVersion() { return "glibc iconv (not on this system)"; }

}  // namespace v4tablegen
