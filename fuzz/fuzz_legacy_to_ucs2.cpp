// The decode kernel on arbitrary bytes under each of its four paths (plain
// single-byte, single-byte EBCDIC, double-byte text whose lead and trail
// bytes tell pairs from single bytes, EBCDIC double-byte with shift bytes),
// with and without the ISO 646 restriction and the katakana exception, with
// the lead and trail bytes of each catalogued file or of the table, each EUC
// kind, on tables patched by the input.
//
// Input: the text's bytes, then (from the end) the codec, the length passed
// and the table patches.
//
// Properties: no access outside the text, the table and an output buffer of
// one unit per byte; the result, the units, the stand-ins counted and the
// first of them, the byte that fails, how far the text was read, the offset
// of each unit and the shift state at the end are those of a plain
// step-by-step model of the conversion written below. The text cut where
// the length passed ends, its first part read as one that more text
// follows, converts in two calls as it does in one.
#include <algorithm>
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTables.h"
#include "codec/ZETV4CSCodec.h"

using namespace zetv4fuzz;

namespace {

constexpr unsigned char kShiftOut = 0x0E;
constexpr unsigned char kShiftIn = 0x0F;

// The conversion one step at a time.
class Model {
 public:
  Model(const unsigned char* text, int length, const zetv4::DecodeCodec& codec, bool startsShiftedOut)
      : text_(text), length_(length), codec_(codec), table_(codec.table), shiftedOut_(startsShiftedOut && codec.ebcdic && codec.width != 1) {}

  int Run(std::vector<unsigned short>& units) {
    units_ = &units;
    if (length_ == 0) return 1;
    if (codec_.width == 1) {
      shiftedOut_ = false;
      return SingleByte(codec_.ebcdic);
    }
    if (codec_.ebcdic) return Shifted();
    shiftedOut_ = false;
    return TableDecided();
  }

  size_t substituted = 0;
  size_t firstSubstitute = zetv4::kNoSubstitute;
  size_t failedAt = 0;
  size_t read = 0;
  std::vector<size_t> offsets;  // of each unit
  bool ShiftedOut() const { return shiftedOut_; }

 private:
  int Fail(int at) {
    failedAt = static_cast<size_t>(at);
    return 0;
  }
  int Done(int at) {
    read = static_cast<size_t>(at);
    return 1;
  }
  // The units of the character that starts at start_.
  void Push(unsigned short value, bool ownLowLine) {
    if (value == kLowLine && !ownLowLine && substituted++ == 0) firstSubstitute = start_;
    offsets.push_back(start_);
    units_->push_back(value);
  }
  // The single-byte value of b; false for a code that must not occur.
  bool StoreSingle(unsigned char b) {
    unsigned short value = table_[b];
    if (value == kForbidden) return false;
    const bool restricted = codec_.restriction != zetv4::Restriction::None;
    const bool keepKatakana = codec_.restriction == zetv4::Restriction::Iso646KeepKatakana;
    if (restricted && value > 0x007E && !(keepKatakana && value >= 0xFF61 && value <= 0xFF9F)) value = kLowLine;
    Push(value, b == codec_.lowLineByte && table_[b] == kLowLine);
    return true;
  }
  bool StorePair(unsigned char lead, unsigned char trail) {
    const unsigned short value = table_[lead * 256 + trail];
    if (value == kForbidden) return false;
    Push(value, false);
    return true;
  }

  int SingleByte(bool ebcdic) {
    for (int i = 0; i < length_; ++i) {
      const unsigned char b = text_[i];
      if (b == 0) return Done(i);
      if (ebcdic && (b == kShiftOut || b == kShiftIn)) return Fail(i);
      start_ = static_cast<size_t>(i);
      if (!StoreSingle(b)) return Fail(i);
    }
    return Done(length_);
  }

  bool Lead(unsigned char b) const { return (codec_.classes->of[b] & zetv4::kLeadByte) != 0; }
  bool Trail(unsigned char b) const { return (codec_.classes->of[b] & zetv4::kTrailByte) != 0; }
  static bool Between(unsigned char b, unsigned first, unsigned last) { return b >= first && b <= last; }

  int TableDecided() {
    int end = 0;
    while (end < length_ && text_[end] != 0) ++end;
    const zetv4::EucKind euc = codec_.euc;
    int i = 0;
    while (i < end) {
      start_ = static_cast<size_t>(i);
      const unsigned char b = text_[i];
      const bool unmappedSingle = table_[b] == kLowLine;
      auto at = [&](int k, unsigned first, unsigned last) { return i + k < end && Between(text_[i + k], first, last); };
      if (euc == zetv4::EucKind::Japanese && unmappedSingle && b == 0x8F) {
        const bool code = at(1, 0xA1, 0xFE) && at(2, 0xA1, 0xFE);
        Push(kLowLine, false);
        i += code ? 3 : 1;
        continue;
      }
      if (euc == zetv4::EucKind::Japanese && unmappedSingle && b == 0x8E) {
        if (!at(1, 0xA1, 0xDF)) {
          Push(kLowLine, false);
          i += 1;
          continue;
        }
        if (!StorePair(0x8E, text_[i + 1])) return Fail(i);
        i += 2;
        continue;
      }
      if (euc == zetv4::EucKind::Taiwanese && unmappedSingle && b == 0x8E) {
        if (!(at(1, 0xA1, 0xB0) && at(2, 0xA1, 0xFE) && at(3, 0xA1, 0xFE))) {
          Push(kLowLine, false);
          i += 1;
          continue;
        }
        if (text_[i + 1] != 0xA1)
          Push(kLowLine, false);
        else if (!StorePair(text_[i + 2], text_[i + 3]))
          return Fail(i);
        i += 4;
        continue;
      }
      if (Lead(b) && i + 1 < end && Trail(text_[i + 1])) {
        const unsigned short v = table_[b * 256 + text_[i + 1]];
        if (v == kForbidden) return Fail(i);
        if (v != kLowLine || unmappedSingle) {
          Push(v, false);
          i += 2;
          continue;
        }
      }
      if (!StoreSingle(b)) return Fail(i);
      i += 1;
    }
    return Done(end);
  }

  int Shifted() {
    bool& doubleByte = shiftedOut_;
    int i = 0;
    while (i < length_ - 1) {
      start_ = static_cast<size_t>(i);
      if (!doubleByte) {
        const unsigned char b = text_[i];
        if (b == 0) return Done(i);
        if (b == kShiftOut) {
          doubleByte = true;
          i += 1;
        } else if (b == kShiftIn) {
          return Fail(i);
        } else {
          if (!StoreSingle(b)) return Fail(i);
          i += 1;
        }
      } else {
        const unsigned char b0 = text_[i];
        const unsigned char b1 = text_[i + 1];
        if (b0 == 0) return Fail(i);
        if (b1 == 0) {
          if (b0 != kShiftIn) return Fail(i);
          doubleByte = false;
          return Done(i + 1);
        }
        if (b0 == kShiftOut) return Fail(i);
        if (b0 == kShiftIn) {
          doubleByte = false;
          i += 1;
        } else {
          if (!StorePair(b0, b1)) return Fail(i);
          i += 2;
        }
      }
    }
    if (i >= length_ || text_[i] == 0) return Done(i);
    start_ = static_cast<size_t>(i);
    const unsigned char b = text_[i];
    if (doubleByte) {
      if (b != kShiftIn) return Fail(i);
      doubleByte = false;
      return Done(i + 1);
    }
    if (b == kShiftOut || b == kShiftIn) return Fail(i);
    return StoreSingle(b) ? Done(i + 1) : Fail(i);
  }

  const unsigned char* text_;
  int length_;
  const zetv4::DecodeCodec& codec_;
  const unsigned short* table_;
  bool shiftedOut_;
  std::vector<unsigned short>* units_ = nullptr;
  size_t start_ = 0;
};

struct Converted {
  bool ok;
  zetv4::DecodeOutcome outcome;
  std::vector<unsigned short> units;
};

// text[from, to) through the kernel, in buffers of their exact size.
Converted Convert(const zetv4::DecodeCodec& codec, const ExactBuffer& text, size_t from, size_t to,
                  const zetv4::DecodeCall& call) {
  ExactBuffer out((to - from) * sizeof(unsigned short));
  unsigned short* units = reinterpret_cast<unsigned short*>(out.data());
  Converted c{};
  c.ok = zetv4::DecodeLegacyText(codec, reinterpret_cast<const unsigned char*>(text.data()) + from, to - from, units,
                                 c.outcome, call);
  if (c.ok) c.units.assign(units, units + c.outcome.units);
  return c;
}

// The text cut at length: its first part read with more to follow, the rest
// from where that stopped, in its end state, as the whole text in one call.
void CheckTwoCallsAsOne(const zetv4::DecodeCodec& codec, const ExactBuffer& text, size_t length, size_t size,
                        bool startsShiftedOut) {
  zetv4::DecodeCall whole;
  whole.startsShiftedOut = startsShiftedOut;
  const Converted one = Convert(codec, text, 0, size, whole);
  zetv4::DecodeCall open = whole;
  open.moreFollows = true;
  const Converted first = Convert(codec, text, 0, length, open);
  if (!first.ok) {
    FUZZ_CHECK(!one.ok && one.outcome.failedAt == first.outcome.failedAt);
    return;
  }
  const size_t read = first.outcome.read;
  // Only a character cut at the end is left (a 0 byte ends the text sooner).
  const bool ended = std::memchr(text.data(), 0, length) != nullptr;
  FUZZ_CHECK(read <= length && (ended || length - read <= 3));
  zetv4::DecodeCall rest;
  rest.startsShiftedOut = first.outcome.shiftedOut;
  const Converted second = Convert(codec, text, read, size, rest);
  FUZZ_CHECK(second.ok == one.ok);
  if (!one.ok) {
    FUZZ_CHECK(read + second.outcome.failedAt == one.outcome.failedAt);
    return;
  }
  std::vector<unsigned short> units = first.units;
  units.insert(units.end(), second.units.begin(), second.units.end());
  FUZZ_CHECK(units == one.units);
  FUZZ_CHECK(first.outcome.substituted + second.outcome.substituted == one.outcome.substituted);
  FUZZ_CHECK(second.outcome.shiftedOut == one.outcome.shiftedOut);
}

ForwardTables* gTables = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gTables = new ForwardTables;  // lives as long as the process
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  zetv4::DecodeCodec codec;
  codec.width = input.ConsumeBool() ? 2 : 1;
  codec.ebcdic = input.ConsumeBool();
  static const zetv4::Restriction kRestrictions[] = {zetv4::Restriction::None, zetv4::Restriction::Iso646,
                                                     zetv4::Restriction::Iso646KeepKatakana};
  codec.restriction = kRestrictions[input.ConsumeIntegralInRange<int>(0, 2)];
  static const zetv4::EucKind kEucKinds[] = {zetv4::EucKind::None, zetv4::EucKind::Plain, zetv4::EucKind::Japanese,
                                             zetv4::EucKind::Taiwanese};
  codec.euc = kEucKinds[input.ConsumeIntegralInRange<int>(0, 3)];
  codec.lowLineByte = input.ConsumeBool() ? 0x5F : 0x6D;
  // The lead and trail bytes of a catalogued file, or those the table tells.
  constexpr int kCatalogued = static_cast<int>(sizeof zetv4::kDoubleByteStructures / sizeof zetv4::kDoubleByteStructures[0]);
  const int classesChoice = input.ConsumeIntegralInRange<int>(0, kCatalogued);
  const unsigned variant = input.ConsumeIntegralInRange<unsigned>(0, 1);
  const bool prefix = input.ConsumeBool();
  const bool startsShiftedOut = input.ConsumeBool();
  // Double-byte paths index 65536 entries, single-byte ones 256.
  codec.table = gTables->Take(codec.width == 2, variant, input);
  // Codecs mark the single shifts of their EUC kind among the classes.
  zetv4::ByteClasses classes{};
  if (classesChoice < kCatalogued)
    classes = zetv4::kCataloguedClasses.row[classesChoice];
  else if (codec.width == 2)  // only a double-byte table has pairs to tell them from
    zetv4::DeriveByteClasses(codec.table, classes);
  for (unsigned byte = 0; byte < 256; ++byte) {
    classes.of[byte] &= static_cast<unsigned char>(~zetv4::kSingleShiftByte);
    if (zetv4::IsEucSingleShift(codec.euc, byte)) classes.of[byte] |= zetv4::kSingleShiftByte;
  }
  codec.classes = &classes;

  const std::vector<uint8_t> bytes = input.ConsumeRemainingBytes<uint8_t>();
  const ExactBuffer text(bytes.data(), bytes.size());
  const size_t length = prefix ? bytes.size() / 2 : bytes.size();
  ExactBuffer out(length * sizeof(unsigned short));
  unsigned short* units = reinterpret_cast<unsigned short*>(out.data());

  zetv4::DecodeOutcome outcome;
  const bool converted = zetv4::DecodeLegacyText(codec, reinterpret_cast<const unsigned char*>(text.data()), length,
                                                 units, outcome, startsShiftedOut);

  std::vector<unsigned short> expected;
  Model model(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(length), codec, startsShiftedOut);
  const int expectedResult = model.Run(expected);
  FUZZ_CHECK(converted == (expectedResult == 1));
  if (converted) {
    FUZZ_CHECK(outcome.units == expected.size());
    FUZZ_CHECK(std::equal(expected.begin(), expected.end(), units));
    FUZZ_CHECK(outcome.substituted == model.substituted);
    FUZZ_CHECK(outcome.firstSubstitute == model.firstSubstitute);
    FUZZ_CHECK(outcome.read == model.read);
    FUZZ_CHECK(outcome.shiftedOut == model.ShiftedOut());
    // Asked for the offset of each unit: the same units, each where it starts.
    ExactBuffer offsetsOut(length * sizeof(size_t));
    zetv4::DecodeCall withOffsets;
    withOffsets.startsShiftedOut = startsShiftedOut;
    withOffsets.unitOffsets = reinterpret_cast<size_t*>(offsetsOut.data());
    const Converted placed = Convert(codec, text, 0, length, withOffsets);
    FUZZ_CHECK(placed.ok && placed.units == expected && placed.outcome.firstSubstitute == model.firstSubstitute);
    FUZZ_CHECK(std::equal(model.offsets.begin(), model.offsets.end(), withOffsets.unitOffsets));
  } else {
    FUZZ_CHECK(outcome.failedAt == model.failedAt);
  }
  if (prefix) CheckTwoCallsAsOne(codec, text, length, bytes.size(), startsShiftedOut);
  gTables->Restore();
  return 0;
}
