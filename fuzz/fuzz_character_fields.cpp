// The character-field entries (trcodew, trcv5v4odew, trctrc, crcabe, cvtcrc,
// cvtcoc, cvtcos, cvtbyte, cvtunused) under random conversion contexts:
// either 55 arbitrary bytes put into the context as they come, or a context
// made by a set-up routine from arbitrary arguments. Shipped table files.
//
// Input: the field's bytes, then (from the end) the context, the session,
// the code page, the entry and its lengths.
//
// Properties: nothing is read past the field's length or written past the
// output's capacity (both buffers exactly that size); results are 0 or 1 and
// the status or error one of the documented codes; a converter that refuses
// its arguments (status 1, 2 or 3) leaves the output alone; a failed
// conversion leaves n blanks; entries that must not touch their data do not.
#include <vector>

#include "FuzzSupport.h"
#include "ZETLegacyModelStore.h"
#include "ZETV4DataAdminEntries.h"
#include "modeldata/ZETV4WorkingStorage.h"

using namespace zetv4fuzz;

namespace {

constexpr unsigned char kCanary = 0xA5;

bool IsDocumentedCode(int code) {
  return (code >= 0 && code <= 4) || code == 745 || code == 746 || code == 747;
}

void SetUpContext(FuzzedDataProvider& input) {
  ZETV4ConversionContext& context = ZETV4ModelData.context;
  int mode = 0;
  int error = 0;
  switch (input.ConsumeIntegralInRange<int>(0, 5)) {
    case 0: {  // any 55 bytes
      const std::vector<uint8_t> raw = input.ConsumeBytes<uint8_t>(sizeof context);
      if (!raw.empty()) std::memcpy(&context, raw.data(), raw.size());
      break;
    }
    case 1: {  // plausible fields, set directly
      context.conversionMode = input.ConsumeIntegralInRange<int>(-1, 3);
      context.sourceSet = ConsumeSet(input);
      context.targetSet = input.ConsumeBool() ? ZETV4_SESSION_TEXT_SET : ConsumeSet(input);
      if (input.ConsumeBool()) std::swap(context.sourceSet, context.targetSet);
      context.v4ToV5 = static_cast<int8_t>(input.ConsumeIntegral<uint8_t>());
      break;
    }
    case 2: {
      const int set = ConsumeSet(input);
      const int format = input.ConsumeIntegralInRange<int>(0, 3);
      const int order = input.ConsumeIntegralInRange<int>(0, 3);
      trcinit(&set, &format, &order, &mode, &error);
      break;
    }
    case 3: {
      const int set = ConsumeSet(input);
      const int format = input.ConsumeIntegralInRange<int>(0, 3);
      const int order = input.ConsumeIntegralInRange<int>(0, 3);
      trcv5v4init(&set, &format, &order, &mode, &error);
      break;
    }
    case 4: {
      const int mark = input.ConsumeIntegral<int>();
      const int kind = input.ConsumeIntegralInRange<int>(0, 3);
      const int order = input.ConsumeIntegralInRange<int>(0, 3);
      cvtinit(&mark, &kind, &order, &mode, &error);
      break;
    }
    default:
      cvtv5v4(ConsumeSet(input), input.ConsumeIntegralInRange<int>(0, 3), input.ConsumeIntegralInRange<int>(0, 3),
              mode, error);
      break;
  }
}

// A length no larger than the n bytes there are: n, fewer, 0 or negative.
int ConsumeFieldLength(FuzzedDataProvider& input, int n) {
  switch (input.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
    case 1:
      return n;
    case 2:
      return n > 0 ? input.ConsumeIntegralInRange<int>(0, n - 1) : 0;
    case 3:
      return 0;
    default:
      return input.ConsumeIntegralInRange<int>(-3, -1);
  }
}

bool AllBytes(const ExactBuffer& buffer, size_t from, size_t to, unsigned char value) {
  for (size_t i = from; i < to && i < buffer.size(); ++i)
    if (buffer.at(i) != value) return false;
  return true;
}

bool Unchanged(const ExactBuffer& buffer, const std::vector<uint8_t>& before) {
  return std::memcmp(buffer.data(), before.data(), buffer.size()) == 0;
}

// trcodew and trcv5v4odew on their own, with sets of their own.
void FuzzConverter(bool toLegacy, FuzzedDataProvider& input, const std::vector<uint8_t>& bytes) {
  int sourceSet = toLegacy ? ZETV4_SESSION_TEXT_SET : ConsumeSet(input);
  int targetSet = toLegacy ? ConsumeSet(input) : ZETV4_SESSION_TEXT_SET;
  if (input.ConsumeIntegralInRange<int>(0, 7) == 0) std::swap(sourceSet, targetSet);
  const int n = static_cast<int>(bytes.size());
  const int length = ConsumeFieldLength(input, n);
  const int capacity = input.ConsumeBool() ? length : length + input.ConsumeIntegralInRange<int>(-2, 3);
  const ExactBuffer field(bytes.data(), bytes.size());
  ExactBuffer out(capacity > 0 ? static_cast<size_t>(capacity) : 0);
  std::memset(out.data(), kCanary, out.size());
  int status = -1;
  const int result = toLegacy ? trcv5v4odew(&sourceSet, &targetSet, field.data(), &length, out.data(), &capacity,
                                            &status, 1, 1)
                              : trcodew(&sourceSet, &targetSet, field.data(), &length, out.data(), &capacity, &status,
                                        1, 1);
  FUZZ_CHECK(result == 0 || result == 1);
  FUZZ_CHECK(status >= 0 && status <= 4);
  FUZZ_CHECK(result == (status == 0 ? 0 : 1));
  if (status >= 1 && status <= 3) {
    FUZZ_CHECK(AllBytes(out, 0, out.size(), kCanary));
    return;
  }
  const size_t fieldBytes = static_cast<size_t>(length);
  FUZZ_CHECK(AllBytes(out, fieldBytes, out.size(), kCanary));  // only the field's n bytes
  if (status == 4 || field.at(0) == 0) {
    const unsigned char blank = out.at(0);
    FUZZ_CHECK(blank == 0x20 || (toLegacy && blank == 0x40));
    FUZZ_CHECK(AllBytes(out, 0, fieldBytes, blank));
  }
}

// The entries that work on an array in place, under the context.
void FuzzInPlace(int entry, FuzzedDataProvider& input, const std::vector<uint8_t>& bytes) {
  const int n = static_cast<int>(bytes.size());
  const int length = ConsumeFieldLength(input, n);
  ExactBuffer array(bytes.data(), bytes.size());
  const ZETV4ConversionContext context = ZETV4ModelData.context;
  int result = 0;
  int status = 0;
  switch (entry) {
    case 0:
      result = cvtcrc(array.data(), &length, 1);
      status = ZETV4Working.fieldStatus.cvtcrc;
      break;
    case 1:
      result = crcabe(nullptr, array.data(), &length, 1);
      status = ZETV4Working.fieldStatus.crcabe;
      break;
    case 2:
      result = cvtcoc(array.data(), &length, 1);
      status = ZETV4Working.fieldStatus.cvtcoc;
      break;
    case 3:
      result = cvtcos(array.data(), &length, 1);
      status = ZETV4Working.fieldStatus.cvtcos;
      break;
    case 4:
      FUZZ_CHECK(cvtbyte(array.data(), &length) == 0);
      FUZZ_CHECK(Unchanged(array, bytes));
      return;
    default:
      FUZZ_CHECK(cvtunused(array.data(), &length) == 0);
      FUZZ_CHECK(Unchanged(array, bytes));
      return;
  }
  FUZZ_CHECK(result == 0 || result == 1);
  FUZZ_CHECK(IsDocumentedCode(status));
  if (length < 1) {
    FUZZ_CHECK(result == 1);
    FUZZ_CHECK(Unchanged(array, bytes));
  }
  if (entry <= 1 && context.conversionMode != 1 && length >= 1) {
    FUZZ_CHECK(result == 0);
    FUZZ_CHECK(Unchanged(array, bytes));
  }
  // Bytes past the length given are never the array's.
  const size_t used = length > 0 ? static_cast<size_t>(length) : 0;
  FUZZ_CHECK(std::memcmp(array.data() + used, bytes.data() + used, bytes.size() - used) == 0);
}

void FuzzTrctrc(FuzzedDataProvider& input, const std::vector<uint8_t>& bytes) {
  const int n = static_cast<int>(bytes.size());
  const int length = ConsumeFieldLength(input, n);
  const int capacity = input.ConsumeBool() ? length : length + input.ConsumeIntegralInRange<int>(-2, 3);
  const ExactBuffer field(bytes.data(), bytes.size());
  ExactBuffer out(capacity > 0 ? static_cast<size_t>(capacity) : 0);
  std::memset(out.data(), kCanary, out.size());
  int error = -1;
  const int result = trctrc(field.data(), &length, out.data(), &capacity, &error, 1, 1);
  FUZZ_CHECK(result == 0 || result == 1);
  FUZZ_CHECK(IsDocumentedCode(error));
  FUZZ_CHECK(result == (error == 0 ? 0 : 1));
  if (result == 0 && ZETV4ModelData.context.conversionMode == 2 && length > 0)
    FUZZ_CHECK(std::memcmp(out.data(), field.data(), static_cast<size_t>(length)) == 0);
  if (error == 745 || error == 746 || (error >= 1 && error <= 3)) FUZZ_CHECK(AllBytes(out, 0, out.size(), kCanary));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  UseShippedTables();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  ResetModelDataStorage();
  zethost::ResetModelStore();
  UseSession(input.ConsumeIntegralInRange<size_t>(0, SessionCodePages().size() - 1));
  UseCodePageSetting(input.ConsumeIntegralInRange<int>(0, 10));
  SetUpContext(input);
  const int entry = input.ConsumeIntegralInRange<int>(0, 8);
  // Choices come from the end; keep a few bytes for the entry's own.
  const size_t fieldBytes = input.remaining_bytes() > 8 ? input.remaining_bytes() - 8 : 0;
  std::vector<uint8_t> bytes = input.ConsumeBytes<uint8_t>(fieldBytes);
  if (bytes.empty()) bytes.push_back('A');
  if (entry <= 1)
    FuzzConverter(entry == 1, input, bytes);
  else if (entry == 2)
    FuzzTrctrc(input, bytes);
  else
    FuzzInPlace(entry - 3, input, bytes);
  FUZZ_CHECK(zethost::OpenFileCount() == 0);
  return 0;
}
