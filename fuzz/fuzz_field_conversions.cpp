// The public text conversions on arbitrary fields, lengths and sets, through
// the shipped table files, in single-byte and double-byte sessions and under
// every interoperability code page: ConvertV4TextToV5Text,
// ConvertV5TextToV4Text and ConvertV4TextToUnicodeText.
//
// Input: the field's bytes, then (from the end) the direction, the set or
// file, the session, the code page and the output length.
//
// Properties: the input field is read within its length and the output
// within its outLength + 1 bytes (both buffers exactly that size); a call
// refused at its argument checks writes nothing; on success, the byte after
// the field and the positions of 0 bytes inside it hold blanks, and
// ConvertV5TextToV4Text leaves the bytes before the first sub-string alone.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ZETFoundation.h"
#include "ZETV4CSInstance.h"

using namespace zetv4fuzz;

namespace {

constexpr unsigned char kCanary = 0xA5;

const std::vector<std::string>& TableFileNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> found = {"", "CPIA93", "CPIA9322", "FCJP", "cpia932"};
    for (int num = 0; num < 336; ++num) {
      const char* file = ZETV4CSTableDefinition::GetFileFromNum(num);
      if (file != nullptr) found.push_back(file);
    }
    return found;
  }();
  return names;
}

int OutputLength(int kind, int extra, int n) {
  switch (kind) {
    case 0:
    case 1:
      return n;
    case 2:
      return n > 0 ? extra % n : 0;
    case 3:
      return n + 1 + extra % 8;
    default:
      return -1 - extra % 3;
  }
}

bool ArgumentsPass(int num, int length) { return ZETV4CSTableDefinition::IsAvailable(num) && length >= 1; }

void ToSessionText(int num, const ExactBuffer& field, int outLength) {
  const int length = static_cast<int>(field.size());
  ExactBuffer out(outLength + 1 > 0 ? static_cast<size_t>(outLength) + 1 : 0);
  std::memset(out.data(), kCanary, out.size());
  char* outPointer = out.data();
  const int result = ZETV4CSInstance::ConvertV4TextToV5Text(num, field.data(), length, outPointer, outLength);
  FUZZ_CHECK(result == 0 || result == 1);
  FUZZ_CHECK(outPointer == out.data());
  if (!ArgumentsPass(num, length)) {
    FUZZ_CHECK(result == 0);
    for (size_t i = 0; i < out.size(); ++i) FUZZ_CHECK(out.at(i) == kCanary);
    return;
  }
  // The field is blanked before anything else happens.
  if (outLength >= 0) FUZZ_CHECK(out.at(static_cast<size_t>(outLength)) == 0x20);
  if (result != 1) return;
  for (int p = 0; p < outLength && p < length; ++p)
    if (field.at(static_cast<size_t>(p)) == 0) FUZZ_CHECK(out.at(static_cast<size_t>(p)) == 0x20);
}

void ToLegacyText(int num, const ExactBuffer& field, int outLength) {
  const int length = static_cast<int>(field.size());
  ExactBuffer out(outLength + 1 > 0 ? static_cast<size_t>(outLength) + 1 : 0);
  std::memset(out.data(), kCanary, out.size());
  char* outPointer = out.data();
  const int result = ZETV4CSInstance::ConvertV5TextToV4Text(num, field.data(), length, outPointer, outLength);
  FUZZ_CHECK(result == 0 || result == 1);
  FUZZ_CHECK(outPointer == out.data());
  if (!ArgumentsPass(num, length)) {
    FUZZ_CHECK(result == 0);
    for (size_t i = 0; i < out.size(); ++i) FUZZ_CHECK(out.at(i) == kCanary);
    return;
  }
  if (result != 1) return;
  int first = 0;
  while (first < length && field.at(static_cast<size_t>(first)) == 0) ++first;
  for (int p = 0; p < first && p <= outLength; ++p) FUZZ_CHECK(out.at(static_cast<size_t>(p)) == kCanary);
  if (first == length || first > outLength) return;
  const int set = ZETV4CSInterop::GetPVV4CS(num);
  const unsigned char blank = ZETV4CSTableDefinition::GetBaseFromNum(set) == 1 ? 0x40 : 0x20;
  FUZZ_CHECK(out.at(static_cast<size_t>(outLength)) == blank);
  for (int p = first; p < outLength && p < length; ++p)
    if (field.at(static_cast<size_t>(p)) == 0) FUZZ_CHECK(out.at(static_cast<size_t>(p)) == blank);
}

void ToUnicodeText(const std::string& file, const std::string& bytes) {
  ExactBuffer text(bytes.c_str(), bytes.size() + 1);  // with its terminator
  ZETUnicodeString result("not yet converted");
  const int converted = ZETV4CSInstance::ConvertV4TextToUnicodeText(file.c_str(), text.data(), result);
  FUZZ_CHECK(converted == 0 || converted == 1);
  if (converted == 0) FUZZ_CHECK(result.GetLengthInChar() == 0);
  const size_t textLength = std::strlen(text.data());
  if (converted == 1) FUZZ_CHECK(static_cast<size_t>(result.GetLengthInChar()) <= textLength);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  UseShippedTables();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  const int direction = input.ConsumeIntegralInRange<int>(0, 4);
  UseSession(input.ConsumeIntegralInRange<size_t>(0, SessionCodePages().size() - 1));
  UseCodePageSetting(input.ConsumeIntegralInRange<int>(0, 10));
  const int lengthKind = input.ConsumeIntegralInRange<int>(0, 4);
  const int lengthExtra = input.ConsumeIntegralInRange<int>(0, 255);
  if (direction == 4) {
    const std::vector<std::string>& files = TableFileNames();
    const std::string& file = files[input.ConsumeIntegralInRange<size_t>(0, files.size() - 1)];
    ToUnicodeText(file, input.ConsumeRemainingBytesAsString());
    return 0;
  }
  const int num = ConsumeSet(input);
  const std::vector<uint8_t> bytes = input.ConsumeRemainingBytes<uint8_t>();
  const ExactBuffer field(bytes.data(), bytes.size());
  const int outLength = OutputLength(lengthKind, lengthExtra, static_cast<int>(bytes.size()));
  if (direction < 2)
    ToSessionText(num, field, outLength);
  else
    ToLegacyText(num, field, outLength);
  // The caller's state is all the conversions may touch besides the cache.
  FUZZ_CHECK(zethost::OpenFileCount() == 0);
  return 0;
}
