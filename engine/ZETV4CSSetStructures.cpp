// The remembered structures of ZETV4CSSetStructures.h: one byte per set
// number, written once with the same value by whichever thread looks first.
#include "engine/ZETV4CSSetStructures.h"

#include <atomic>
#include <cstddef>

#include "ZETV4CSTableDefinition.h"

namespace zetv4 {

namespace {

constexpr int kSetNumbers = 336;             // 1 to 335; 0 and others are never catalogued
constexpr unsigned char kNotLookedUp = 0;    // else 1 + the row, or kNone
constexpr unsigned char kNone = 0xFF;

constexpr size_t kRows = sizeof kDoubleByteStructures / sizeof kDoubleByteStructures[0];
static_assert(kRows < kNone - 1, "rows fit the remembered byte");

std::atomic<unsigned char> remembered[kSetNumbers];

}  // namespace

const DoubleByteStructure* DoubleByteStructureOfSet(int set) {
  if (set < 0 || set >= kSetNumbers) return DoubleByteStructureOf(ZETV4CSTableDefinition::GetFileFromNum(set));
  const unsigned char known = remembered[set].load(std::memory_order_relaxed);
  if (known == kNone) return nullptr;
  if (known != kNotLookedUp) return &kDoubleByteStructures[known - 1];
  const DoubleByteStructure* structure = DoubleByteStructureOf(ZETV4CSTableDefinition::GetFileFromNum(set));
  remembered[set].store(structure == nullptr ? kNone : static_cast<unsigned char>(1 + (structure - kDoubleByteStructures)),
                        std::memory_order_relaxed);
  return structure;
}

}  // namespace zetv4
