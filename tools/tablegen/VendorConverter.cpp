/*
 * Sends each request for a converter or a version to ICU or, for the other backend, to iconv, and
 * decides which characters are fit to stand in a table file.
 */
#include "VendorConverter.h"

#include "catalogue/ZETV4Codes.h"

namespace v4tablegen {

std::unique_ptr<VendorConverter> OpenVendorConverter(Backend backend, const char* name) {
  return backend == Backend::Icu ? OpenIcuConverter(name) : OpenIconvConverter(name);
}

std::string BackendVersion(Backend backend) { return backend == Backend::Icu ? IcuVersion() : IconvVersion(); }

bool IsStorableCharacter(unsigned int character) {
  if (character >= 0x10000) return false;
  if (character >= 0xD800 && character <= 0xDFFF) return false;
  return character != 0xFFFD && character != zetv4::kForbiddenCode;
}

}  // namespace v4tablegen
