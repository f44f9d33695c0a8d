// Lead and trail bytes of double-byte text without shift bytes, as one flag
// byte per byte value: one lookup tells what a byte may be.
#ifndef ZETV4CSBYTECLASSES_H
#define ZETV4CSBYTECLASSES_H

#include <cstddef>
#include <utility>

#include "catalogue/ZETV4CSDoubleByteStructure.h"
#include "catalogue/ZETV4Codes.h"

namespace zetv4 {

constexpr unsigned char kLeadByte = 1;
constexpr unsigned char kTrailByte = 2;
constexpr unsigned char kSingleShiftByte = 4;  // an EUC single shift of the file's kind

// Whether byte is a single shift of an EUC file of kind euc.
constexpr bool IsEucSingleShift(EucKind euc, unsigned byte) {
  // SS3 is a shift of EUC-JP alone (JIS X 0212); SS2 of EUC-JP and EUC-TW.
  // Elsewhere the byte leads nothing and reads as what the table gives it.
  if (byte == kEucSingleShift3) return euc == EucKind::Japanese;
  return byte == kEucSingleShift2 && (euc == EucKind::Japanese || euc == EucKind::Taiwanese);
}

struct ByteClasses {
  unsigned char of[256];
};

constexpr ByteClasses ClassesOf(const DoubleByteStructure& structure) {
  ByteClasses classes{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    unsigned char flags = 0;
    for (const ByteRange& range : structure.lead)
      if (InRange(range, byte)) flags |= kLeadByte;
    for (const ByteRange& range : structure.trail)
      if (InRange(range, byte)) flags |= kTrailByte;
    if (IsEucSingleShift(structure.euc, byte)) flags |= kSingleShiftByte;
    classes.of[byte] = flags;
  }
  return classes;
}

namespace detail {
template <size_t... I>
constexpr auto CataloguedClasses(std::index_sequence<I...>) {
  struct All {
    ByteClasses row[sizeof...(I)];
  };
  return All{{ClassesOf(kDoubleByteStructures[I])...}};
}
}  // namespace detail

// The classes of each catalogued structure, in the catalogue's row order.
inline constexpr auto kCataloguedClasses = detail::CataloguedClasses(
    std::make_index_sequence<sizeof kDoubleByteStructures / sizeof kDoubleByteStructures[0]>());

// The classes of a catalogued structure.
inline const ByteClasses& CataloguedClassesOf(const DoubleByteStructure& structure) {
  return kCataloguedClasses.row[&structure - kDoubleByteStructures];
}

// Classes derived from a double-byte forward table: the bytes that head and
// trail some double-byte code of it (any entry from 0x0100 on that is not
// LOW LINE); no single shifts. Computed into scratch.
void DeriveByteClasses(const unsigned short* table, ByteClasses& scratch);

}  // namespace zetv4

#endif
