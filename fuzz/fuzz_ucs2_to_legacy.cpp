// UCS2toV4CS on arbitrary UCS-2 units, single-byte and double-byte, with and
// without _NODBCS, on inverse tables patched by the input (which may take the
// replacement codes away or give a single-byte set double-byte entries).
//
// Input: the units (two bytes each, host order), then (from the end) the
// flags, the length passed and the table patches.
//
// Properties: no access outside the units and the table; result, bytes,
// count and width are those of the step-by-step model below, which converts
// the units before the first 0 unit; the result buffer ends in a 0 byte.
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTables.h"

using namespace zetv4fuzz;

namespace {

constexpr unsigned short kFullwidthLowLine = 0xFF3F;

struct Code {
  unsigned char first, second;
  bool Unmappable() const { return first == 0xFF && second == 0xFF; }
  bool Double() const { return first != 0; }
};

class Model {
 public:
  Model(const unsigned short* text, int length, const unsigned char* table, int nByteMax, int nodbcs)
      : text_(text), length_(length), table_(table), nByteMax_(nByteMax), nodbcs_(nodbcs) {}

  // width is written only where the engine writes it.
  int Run(std::vector<unsigned char>& bytes, int& width) {
    if (length_ < 0 || nByteMax_ < 1) return 0;
    if (length_ == 0) return 1;
    const Code lowLine = Entry(0x005F);
    if (lowLine.Unmappable()) return 0;
    const unsigned char single = lowLine.second;
    // Without a FULLWIDTH LOW LINE of its own, two LOW LINE codes stand in.
    Code doubleReplacement{single, single};
    if (nByteMax_ > 1 && nodbcs_ == 0) {
      doubleReplacement = Entry(kFullwidthLowLine);
      if (doubleReplacement.Unmappable()) return 0;
    }
    int end = 0;
    while (end < length_ && text_[end] != 0) ++end;

    if (nodbcs_ == 1) {
      for (int i = 0; i < end; ++i) {
        const Code code = Entry(text_[i]);
        bytes.push_back(code.first == 0 ? code.second : single);
      }
      width = 1;
      return 1;
    }
    enum { kUndecided, kSingle, kDouble } current = kUndecided;
    int i = 0;
    while (i < end) {
      const Code code = Entry(text_[i]);
      if (code.Unmappable() && i == 0) {
        int k = 1;
        while (k < end && Entry(text_[k]).Unmappable()) ++k;
        if (k == end) {
          bytes.assign(static_cast<size_t>(end), single);
          width = 1;
          return 1;
        }
        current = Entry(text_[k]).Double() ? kDouble : kSingle;
        for (int r = 0; r < k; ++r) Write(current == kDouble, doubleReplacement, single, bytes);
        i = k;
        continue;
      }
      if (code.Unmappable()) {
        Write(current == kDouble, doubleReplacement, single, bytes);
      } else {
        const auto w = code.Double() ? kDouble : kSingle;
        if (current == kUndecided) current = w;
        if (w != current) return 0;
        if (w == kDouble) {
          bytes.push_back(code.first);
          bytes.push_back(code.second);
        } else {
          bytes.push_back(code.second);
        }
      }
      ++i;
    }
    width = current == kDouble ? 2 : 1;
    return 1;
  }

 private:
  Code Entry(unsigned short ucs) const { return Code{table_[2 * ucs], table_[2 * ucs + 1]}; }
  static void Write(bool doubleWidth, Code doubleReplacement, unsigned char single, std::vector<unsigned char>& bytes) {
    if (doubleWidth) {
      bytes.push_back(doubleReplacement.first);
      bytes.push_back(doubleReplacement.second);
    } else {
      bytes.push_back(single);
    }
  }

  const unsigned short* text_;
  int length_;
  const unsigned char* table_;
  int nByteMax_;
  int nodbcs_;
};

InverseTables* gTables = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gTables = new InverseTables;  // lives as long as the process
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  static const int kByteMax[] = {1, 2, 2, 1, 3, 0};
  const int nByteMax = kByteMax[input.ConsumeIntegralInRange<int>(0, 5)];
  const int nodbcs = input.ConsumeBool() ? 1 : 0;
  const unsigned variant = input.ConsumeIntegralInRange<unsigned>(0, 2);
  const int lengthChoice = input.ConsumeIntegralInRange<int>(0, 7);
  const bool passBuffer = input.ConsumeBool();
  unsigned char* table = gTables->Take(variant, input);

  std::vector<uint8_t> bytes = input.ConsumeRemainingBytes<uint8_t>();
  const size_t unitCount = bytes.size() / 2;
  ExactBuffer units(bytes.data(), unitCount * sizeof(unsigned short));
  const unsigned short* text = reinterpret_cast<const unsigned short*>(units.data());
  int length = static_cast<int>(unitCount);
  if (lengthChoice == 0) length = -1 - (length & 3);
  else if (lengthChoice == 1 && length > 0) length = length / 2;

  ZETV4CSInstanceAccess::TransTableInvers() = table;
  ZETV4CSInstanceAccess::V4CSSRCNByteMax() = nByteMax;
  ZETV4CSInstanceAccess::NODBCS() = nodbcs;

  char* out = passBuffer ? new char[5] : nullptr;
  int outLength = -7;
  int width = -9;
  const int result = ZETV4CSInstanceAccess::UCS2toV4CS(text, length, out, outLength, width);

  std::vector<unsigned char> expected;
  int expectedWidth = -9;
  const int expectedResult = Model(text, length, table, nByteMax, nodbcs).Run(expected, expectedWidth);
  FUZZ_CHECK(result == expectedResult);
  if (result == 1) {
    FUZZ_CHECK(outLength == static_cast<int>(expected.size()));
    FUZZ_CHECK(width == expectedWidth);
    if (length == 0) {
      FUZZ_CHECK(out == nullptr);
    } else {
      FUZZ_CHECK(out != nullptr);
      FUZZ_CHECK(out[outLength] == 0);
      FUZZ_CHECK(expected.empty() || std::memcmp(out, expected.data(), expected.size()) == 0);
    }
  } else {
    FUZZ_CHECK(out == nullptr);
  }
  delete[] out;
  gTables->Restore();
  ZETV4CSInstanceAccess::ResetStatics();
  return 0;
}
