// Byte-order reversal of one part of a user database (first version) in the
// data block, walked item by item. A unit is 8 bytes: word 0 and word 1.
//
// Part layout, in units:
//   header (word 0: item count N), then N items of
//     identifier | header c1 | ceil(c1/2) units of integers
//                | header c2 | c2 integers, two to a unit
//                | header c3 | c3 reals
//                | header c4 | c4 units without byte order
// The counts come from model data of unknown quality, so unit numbers are
// worked out in 64 bits and no unit outside the data block is touched.
#include <limits.h>
#include <stdint.h>
#include <string.h>

#include "ZETLegacyRuntime.h"
#include "ZETV4DataAdminEntries.h"
#include "modeldata/ZETV4EntryArguments.h"

namespace {

constexpr int64_t kUnitBytes = 8;
constexpr int64_t kBlockUnits = ZET_DATA_BLOCK_BYTES / kUnitBytes;
// Offsets beyond this put every unit number of int range far outside the
// block; keeping to them lets unit arithmetic stay within 64 bits.
constexpr int64_t kLargestOffset = int64_t{1} << 62;
// A part header whose word 0 reads this as stored is already in host order.
constexpr int32_t kPartInHostOrder = 1;

// Unit k lies at byte 8 x (decale[8] + k - 1) of the data block. A unit can
// be walked when it lies in the block and the unit after it still has an int
// number, so that the position handed back always fits.
class UnitRange {
 public:
  UnitRange() : _offset(decale[8]), _usable(_offset >= -kLargestOffset && _offset <= kLargestOffset) {
    const int64_t pastBlock = _usable ? kBlockUnits - _offset + 1 : 0;
    _limit = pastBlock < INT_MAX ? pastBlock : INT_MAX;
  }

  bool Holds(int64_t unit) const {
    if (!_usable || unit >= _limit) return false;
    const int64_t index = _offset + unit - 1;
    return index >= 0 && index < kBlockUnits;
  }
  // The first unit number that cannot be walked any more.
  int64_t Limit() const { return _limit; }
  unsigned char* At(int64_t unit) const { return data + kUnitBytes * (_offset + unit - 1); }

 private:
  int64_t _offset;
  bool _usable;
  int64_t _limit;
};

int32_t LoadWord(const unsigned char* at) {
  int32_t word;
  memcpy(&word, at, sizeof word);
  return word;
}

void ReverseWord(unsigned char* at) {
  uint32_t word;
  memcpy(&word, at, sizeof word);
  word = __builtin_bswap32(word);
  memcpy(at, &word, sizeof word);
}

void ReverseUnitWords(unsigned char* unit) {
  ReverseWord(unit);
  ReverseWord(unit + 4);
}

void ReverseReal(unsigned char* at) {
  uint64_t value;
  memcpy(&value, at, sizeof value);
  value = __builtin_bswap64(value);
  memcpy(at, &value, sizeof value);
}

// A count of zero or less stands for no data.
int64_t Positive(int32_t count) { return count > 0 ? int64_t{count} : 0; }

// The walk over one part; `next` is the unit to handle next. Once it reaches
// a unit that cannot be walked, every step leaves the data alone and the
// walk stays there.
class PartWalk {
 public:
  PartWalk(const UnitRange& units, int64_t first) : _units(units), _next(first) {}

  int64_t Next() const { return _next; }
  bool Stopped() const { return !_units.Holds(_next); }

  // A section header: both words reversed, then its count read from word 1;
  // 0 once the walk has stopped.
  int32_t SectionHeader() {
    if (Stopped()) return 0;
    unsigned char* unit = _units.At(_next++);
    ReverseUnitWords(unit);
    return LoadWord(unit + 4);
  }
  // `words` 32-bit integers, two to a unit, from the start of the next unit.
  void Words(int64_t words) {
    for (; words > 0 && !Stopped(); words -= 2) {
      unsigned char* unit = _units.At(_next++);
      ReverseWord(unit);
      if (words >= 2) ReverseWord(unit + 4);
    }
  }
  void Reals(int64_t reals) {
    for (; reals > 0 && !Stopped(); --reals) ReverseReal(_units.At(_next++));
  }
  // Units left as they are; the walk may be carried to the limit here.
  void Skip(int64_t units) {
    const int64_t limit = _units.Limit();
    _next = units < limit - _next ? _next + units : limit;
  }

 private:
  const UnitRange& _units;
  int64_t _next;
};

void ReverseItem(PartWalk& walk) {
  walk.Skip(1);  // the item identifier
  const int64_t integers = Positive(walk.SectionHeader());
  walk.Words(integers + integers % 2);  // whole units: an odd count's second word too
  walk.Words(Positive(walk.SectionHeader()));  // exactly the count
  walk.Reals(Positive(walk.SectionHeader()));
  walk.Skip(Positive(walk.SectionHeader()));  // data without byte order
}

}  // namespace

extern "C" ZETV4_API int cvtudbv1ofpart(int* position) {
  if (!ZETV4ArgumentsGiven(position)) return 0;
  const UnitRange units;
  const int64_t header = *position;
  if (!units.Holds(header)) return 0;
  unsigned char* headerUnit = units.At(header);
  if (LoadWord(headerUnit) == kPartInHostOrder) return 0;

  ReverseUnitWords(headerUnit);
  const int32_t items = LoadWord(headerUnit);
  PartWalk walk(units, header + 1);
  for (int32_t item = 0; item < items && !walk.Stopped(); ++item) ReverseItem(walk);
  *position = static_cast<int>(walk.Next());
  return 0;
}
