// trans4, trans8 and power: one real converted in place between IBM
// hexadecimal and IEEE 754, and a real raised to a whole power. They touch
// nothing but their arguments, so any thread may call them at any time.
#include "modeldata/ZETV4RealFormats.h"

#include <string.h>

#include "ZETV4DataAdminEntries.h"
#include "modeldata/ZETV4EntryArguments.h"

using namespace zetv4real;

extern "C" {

ZETV4_API void trans4(void* value, const int* direction, int* status) {
  if (!ZETV4ArgumentsGiven(value, direction, status)) return;
  uint32_t word;
  memcpy(&word, value, sizeof word);
  int outcome = kRealConverted;
  switch (*direction) {
    case kIbmToIeee:
      word = IbmToIeeeSingle(word, outcome);
      break;
    case kIeeeToIbm:
      word = IeeeToIbmSingle(word, outcome);
      break;
    default:  // any other code converts nothing
      *status = kRealConverted;
      return;
  }
  memcpy(value, &word, sizeof word);
  *status = outcome;
}

ZETV4_API void trans8(void* value, const int* direction, int* status) {
  if (!ZETV4ArgumentsGiven(value, direction, status)) return;
  // Two host-order words: the low word at byte offset 0, the high word at 4.
  unsigned char* bytes = static_cast<unsigned char*>(value);
  RealWords words;
  memcpy(&words.low, bytes, sizeof words.low);
  memcpy(&words.high, bytes + 4, sizeof words.high);
  int outcome = kRealConverted;
  switch (*direction) {
    case kIbmToIeee:
      words = IbmToIeeeDouble(words, outcome);
      break;
    case kIeeeToIbm:
      words = IeeeToIbmDouble(words, outcome);
      break;
    default:
      *status = kRealConverted;
      return;
  }
  memcpy(bytes, &words.low, sizeof words.low);
  memcpy(bytes + 4, &words.high, sizeof words.high);
  *status = outcome;
}

ZETV4_API int power(double* result, const double* base, const int* exponent) {
  if (!ZETV4ArgumentsGiven(result, base, exponent)) return 1;
  // Both inputs are read before the result is written: result may be base.
  const int n = *exponent;
  double factor = *base;
  *result = 0.0;
  if (n < 0) return 1;
  unsigned remaining = static_cast<unsigned>(n);
  double product = 1.0;
  while (remaining != 0) {
    if (remaining & 1u) product *= factor;
    remaining >>= 1;
    if (remaining != 0) factor *= factor;
  }
  *result = product;
  return 0;
}

}  // extern "C"
