// V4CStoUCS2 on arbitrary bytes under each of its four paths (plain
// single-byte, single-byte EBCDIC, double-byte told apart by the table,
// EBCDIC double-byte with shift bytes), with and without the ISO 646
// restriction and the katakana exception, on tables patched by the input.
//
// Input: the text's bytes, then (from the end) the engine flags, the length
// passed and the table patches.
//
// Properties: no access outside the text and the table; the result, the
// units and their count are those of a plain step-by-step model of the
// conversion written below; a result buffer always ends in a 0 unit.
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTables.h"

using namespace zetv4fuzz;

namespace {

constexpr unsigned char kShiftOut = 0x0E;
constexpr unsigned char kShiftIn = 0x0F;

struct Flags {
  int nByteMax;
  int baseCoding;
  int iso646Only;
  int keepKatakana;
};

// The conversion one step at a time, as the legacy engine describes it.
class Model {
 public:
  Model(const unsigned char* text, int length, const unsigned short* table, const Flags& flags)
      : text_(text), length_(length), table_(table), flags_(flags) {}

  int Run(std::vector<unsigned short>& units) {
    units_ = &units;
    if (length_ < 0 || flags_.nByteMax < 1) return 0;
    if (length_ == 0) return 1;
    const bool ebcdic = flags_.baseCoding == 1;
    if (flags_.nByteMax == 1) return SingleByte(ebcdic);
    return ebcdic ? Shifted() : TableDecided();
  }

 private:
  // The single-byte value of b; false for a code that must not occur.
  bool StoreSingle(unsigned char b) {
    unsigned short value = table_[b];
    if (value == kForbidden) return false;
    if (flags_.iso646Only != 0 && value > 0x007E &&
        !(flags_.keepKatakana != 0 && value >= 0xFF61 && value <= 0xFF9F))
      value = kLowLine;
    units_->push_back(value);
    return true;
  }
  bool StorePair(unsigned char lead, unsigned char trail) {
    const unsigned short value = table_[lead * 256 + trail];
    if (value == kForbidden) return false;
    units_->push_back(value);
    return true;
  }

  int SingleByte(bool ebcdic) {
    for (int i = 0; i < length_; ++i) {
      const unsigned char b = text_[i];
      if (b == 0) return 1;
      if (ebcdic && (b == kShiftOut || b == kShiftIn)) return 0;
      if (!StoreSingle(b)) return 0;
    }
    return 1;
  }

  int TableDecided() {
    int i = 0;
    while (i < length_ - 1) {
      if (text_[i] == 0 || text_[i + 1] == 0) break;
      const unsigned short v = table_[text_[i] * 256 + text_[i + 1]];
      if (v == kForbidden) return 0;
      if (v == kLowLine) {
        if (!StoreSingle(text_[i])) return 0;
        i += 1;
      } else {
        units_->push_back(v);
        i += 2;
      }
    }
    if (i < length_ && text_[i] != 0 && !StoreSingle(text_[i])) return 0;
    return 1;
  }

  int Shifted() {
    bool doubleByte = false;
    int i = 0;
    while (i < length_ - 1) {
      if (!doubleByte) {
        const unsigned char b = text_[i];
        if (b == 0) return 1;
        if (b == kShiftOut) {
          doubleByte = true;
          i += 1;
        } else if (b == kShiftIn) {
          return 0;
        } else {
          if (!StoreSingle(b)) return 0;
          i += 1;
        }
      } else {
        const unsigned char b0 = text_[i];
        const unsigned char b1 = text_[i + 1];
        if (b0 == 0) return 0;
        if (b1 == 0) return b0 == kShiftIn ? 1 : 0;
        if (b0 == kShiftOut) return 0;
        if (b0 == kShiftIn) {
          doubleByte = false;
          i += 1;
        } else {
          if (!StorePair(b0, b1)) return 0;
          i += 2;
        }
      }
    }
    if (i >= length_ || text_[i] == 0) return 1;
    const unsigned char b = text_[i];
    if (doubleByte) return b == kShiftIn ? 1 : 0;
    if (b == kShiftOut || b == kShiftIn) return 0;
    return StoreSingle(b) ? 1 : 0;
  }

  const unsigned char* text_;
  int length_;
  const unsigned short* table_;
  Flags flags_;
  std::vector<unsigned short>* units_ = nullptr;
};

ForwardTables* gTables = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gTables = new ForwardTables;  // lives as long as the process
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  Flags flags;
  // "2 (or more)" is double-byte; below 1 every conversion fails.
  static const int kByteMax[] = {1, 2, 1, 2, 3, 0, -1};
  flags.nByteMax = kByteMax[input.ConsumeIntegralInRange<int>(0, 6)];
  static const int kBaseCoding[] = {1, 2, 4, 1, 0};
  flags.baseCoding = kBaseCoding[input.ConsumeIntegralInRange<int>(0, 4)];
  flags.iso646Only = input.ConsumeIntegralInRange<int>(0, 2);
  flags.keepKatakana = input.ConsumeIntegralInRange<int>(0, 2);
  const unsigned variant = input.ConsumeIntegralInRange<unsigned>(0, 1);
  const int lengthChoice = input.ConsumeIntegralInRange<int>(0, 7);
  const bool passBuffer = input.ConsumeBool();
  // Double-byte paths index 65536 entries, single-byte ones 256.
  unsigned short* table = gTables->Take(flags.nByteMax > 1, variant, input);

  const std::vector<uint8_t> bytes = input.ConsumeRemainingBytes<uint8_t>();
  const ExactBuffer text(bytes.data(), bytes.size());
  int length = static_cast<int>(bytes.size());
  if (lengthChoice == 0) length = -1 - (length & 3);          // negative
  else if (lengthChoice == 1 && length > 0) length = length / 2;  // a prefix of the text

  ZETV4CSInstanceAccess::TransTable() = table;
  ZETV4CSInstanceAccess::V4CSSRCNByteMax() = flags.nByteMax;
  ZETV4CSInstanceAccess::V4CSSRCBaseCoding() = flags.baseCoding;
  ZETV4CSInstanceAccess::ISO646Only() = flags.iso646Only;
  ZETV4CSInstanceAccess::V4CSKeepKATAKANA() = flags.keepKatakana;

  // A buffer passed in is freed by the call, whatever it answers.
  unsigned short* out = passBuffer ? new unsigned short[3] : nullptr;
  int outLength = -7;
  const int result = ZETV4CSInstanceAccess::V4CStoUCS2(text.data(), length, out, outLength);

  std::vector<unsigned short> expected;
  const int expectedResult =
      Model(reinterpret_cast<const unsigned char*>(text.data()), length, table, flags).Run(expected);
  FUZZ_CHECK(result == expectedResult);
  if (result == 1) {
    FUZZ_CHECK(outLength == static_cast<int>(expected.size()));
    if (length == 0) {
      FUZZ_CHECK(out == nullptr);
    } else {
      FUZZ_CHECK(out != nullptr);
      FUZZ_CHECK(out[outLength] == 0);
      FUZZ_CHECK(std::equal(expected.begin(), expected.end(), out));
    }
  } else if (length < 0 || flags.nByteMax < 1) {
    FUZZ_CHECK(out == nullptr && outLength == -7);
  }
  delete[] out;
  gTables->Restore();
  ZETV4CSInstanceAccess::ResetStatics();
  return 0;
}
