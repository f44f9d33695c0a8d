// Deriving a loaded table's codec parts from its entries.
#include "codec/ZETV4CSLoadedTable.h"

#include <new>

#include "codec/ZETV4CSSingleByteLookup.h"

namespace zetv4 {

namespace {

// An inverse table's first page as the encoder looks it up: each unit with a
// single-byte code as that code, every other unit (no code, a double-byte
// code) as a value above 0xFF, so that text of such units encodes on the
// vector units too.
constexpr unsigned short kNoSingleCode = 0x0100;

const SingleByteLookup* FirstPageOf(const unsigned char* inverse) {
  unsigned short page[256];
  for (unsigned unit = 0; unit < 256; ++unit) {
    const unsigned char* entry = inverse + 2 * unit;
    page[unit] = entry[0] == 0 ? entry[1] : kNoSingleCode;
  }
  return new (std::nothrow) SingleByteLookup(page);
}

}  // namespace

void PrepareLoadedTable(LoadedTable& table, const DoubleByteStructure* structure) {
  if (table.inverse != nullptr) {
    table.firstPage = FirstPageOf(table.inverse);
    return;
  }
  if (table.forward == nullptr || table.size < 256) return;
  const bool doubleByte = table.type != kSingleByteType;
  if (doubleByte && table.base == kEbcdicBase) return;  // shift bytes tell the widths; nothing to derive
  if (doubleByte) {
    // Lead and trail bytes from the catalogue where it describes the file,
    // else from the table's double-byte codes.
    table.structure = structure;
    if (structure != nullptr) {
      table.classes = CataloguedClassesOf(*structure);
    } else if (table.size == 65536) {
      DeriveByteClasses(table.forward, table.classes);
    }
  }
  // A single-byte table looks every text up; a double-byte one with a
  // catalogued structure reads its single bytes from the lookup only under
  // a restriction.
  for (int r = 0; r < kRestrictions; ++r) {
    const Restriction restriction = static_cast<Restriction>(r);
    if (doubleByte && (table.structure == nullptr || restriction == Restriction::None)) continue;
    table.lookups[r] = new (std::nothrow) SingleByteLookup(table.forward, restriction);
  }
}

void FreePreparedParts(LoadedTable& table) {
  for (const SingleByteLookup*& lookup : table.lookups) {
    delete lookup;
    lookup = nullptr;
  }
  delete table.firstPage;
  table.firstPage = nullptr;
}

}  // namespace zetv4
