// The encode kernel on arbitrary UCS-2 units, single-byte and double-byte
// codecs, with and without single codes only, on inverse tables patched by
// the input (which may take the replacement codes away or give a single-byte
// set double-byte entries).
//
// Input: the units (two bytes each, host order), then (from the end) the
// flags, the length passed and the table patches.
//
// Properties: no access outside the units, the table and an output buffer of
// exactly the room the kernel asks for; result, bytes, width, stand-ins and
// the unit that fails are those of the step-by-step model below, which
// converts the units before the first 0 unit.
#include <cstring>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTables.h"
#include "codec/ZETV4CSCodec.h"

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

  // width stays 0 for no units; failedAt is the unit that fails.
  int Run(std::vector<unsigned char>& bytes, int& width) {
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
        substituted += code.first != 0;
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
          substituted = static_cast<size_t>(end);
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
        if (w != current) {
          failedAt = static_cast<size_t>(i);
          return 0;
        }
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
  void Write(bool doubleWidth, Code doubleReplacement, unsigned char single, std::vector<unsigned char>& bytes) {
    ++substituted;
    if (doubleWidth) {
      bytes.push_back(doubleReplacement.first);
      bytes.push_back(doubleReplacement.second);
    } else {
      bytes.push_back(single);
    }
  }

  const unsigned short* text_;
 public:
  size_t substituted = 0;
  size_t failedAt = 0;

 private:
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
  zetv4::EncodeCodec codec;
  codec.width = input.ConsumeBool() ? 2 : 1;
  codec.singleCodesOnly = input.ConsumeBool();
  const unsigned variant = input.ConsumeIntegralInRange<unsigned>(0, 2);
  const bool prefix = input.ConsumeBool();
  unsigned char* table = gTables->Take(variant, input);
  codec.inverse = table;

  std::vector<uint8_t> bytes = input.ConsumeRemainingBytes<uint8_t>();
  const size_t unitCount = bytes.size() / 2;
  ExactBuffer units(bytes.data(), unitCount * sizeof(unsigned short));
  const unsigned short* text = reinterpret_cast<const unsigned short*>(units.data());
  const size_t length = prefix ? unitCount / 2 : unitCount;

  ExactBuffer out(zetv4::EncodeCapacity(codec, length));
  zetv4::EncodeOutcome outcome;
  const bool converted =
      zetv4::EncodeLegacyText(codec, text, length, reinterpret_cast<unsigned char*>(out.data()), outcome);

  std::vector<unsigned char> expected;
  int expectedWidth = 0;
  Model model(text, static_cast<int>(length), table, codec.width, codec.singleCodesOnly ? 1 : 0);
  const int expectedResult = model.Run(expected, expectedWidth);
  FUZZ_CHECK(converted == (expectedResult == 1));
  if (converted) {
    FUZZ_CHECK(outcome.bytes == expected.size());
    FUZZ_CHECK(outcome.width == expectedWidth);
    FUZZ_CHECK(outcome.substituted == model.substituted);
    FUZZ_CHECK(expected.empty() || std::memcmp(out.data(), expected.data(), expected.size()) == 0);
  } else {
    FUZZ_CHECK(outcome.failedAt == model.failedAt);
  }
  gTables->Restore();
  return 0;
}
