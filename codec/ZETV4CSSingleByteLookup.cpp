// Preparation of single-byte tables, the reference loop, and the choice of
// the kernel from what the processor reports.
#include "codec/ZETV4CSSingleByteLookup.h"

#include <cstring>

#include "ZETProcessorFeatures.h"
#include "catalogue/ZETV4Codes.h"
#include "codec/ZETV4CSSingleByteKernels.h"

namespace zetv4 {

namespace {

const ZETProcessorFeatures& Processor() { return ZETProcessor(); }

bool AnyForbidden(const unsigned short* units, size_t n) {
  bool found = false;
  for (size_t i = 0; i < n; ++i) found |= units[i] == kForbiddenCode;
  return found;
}

// Below this length a one-off lookup does not pay for preparing the table.
constexpr size_t kPrepareFrom = 1024;

}  // namespace

bool SingleByteLookupPathRuns(SingleByteLookupPath path) {
  switch (path) {
    case SingleByteLookupPath::Scalar:
      return true;
    case SingleByteLookupPath::Avx2:
      return Processor().avx2;
    case SingleByteLookupPath::Avx512Vbmi:
      return Processor().avx512;
    case SingleByteLookupPath::Neon:
      return Processor().neon;
  }
  return false;
}

SingleByteLookupPath BestSingleByteLookupPath() {
  if (Processor().avx512) return SingleByteLookupPath::Avx512Vbmi;
  if (Processor().avx2) return SingleByteLookupPath::Avx2;
  if (Processor().neon) return SingleByteLookupPath::Neon;
  return SingleByteLookupPath::Scalar;
}

const char* SingleByteLookupPathName(SingleByteLookupPath path) {
  switch (path) {
    case SingleByteLookupPath::Scalar:
      return "scalar";
    case SingleByteLookupPath::Avx2:
      return "AVX2";
    case SingleByteLookupPath::Avx512Vbmi:
      return "AVX-512 VBMI";
    case SingleByteLookupPath::Neon:
      return "NEON";
  }
  return "?";
}

void LookUpSingleBytesScalar(const unsigned char* in, size_t n, const unsigned short table[256],
                             unsigned short* out) {
  for (size_t i = 0; i < n; ++i) out[i] = table[in[i]];
}

// Written as plain loops over local arrays that the compiler turns into
// vector code (stores through byte arrays could alias anything, and
// branches or flags in the loops would keep it from doing so): preparing a
// table costs about as much as looking up a few hundred bytes.
SingleByteLookup::SingleByteLookup(const unsigned short table[256], Restriction restriction) {
  unsigned short entries[256];
  if (restriction == Restriction::None) {
    std::memcpy(entries, table, sizeof entries);
  } else {
    const bool keepKatakana = restriction == Restriction::Iso646KeepKatakana;
    for (int code = 0; code < 256; ++code) {
      const unsigned short value = table[code];
      const bool kept = value <= kIso646Last || value == kForbiddenCode ||
                        (keepKatakana && value >= kHalfwidthKatakanaFirst && value <= kHalfwidthKatakanaLast);
      entries[code] = kept ? value : kLowLine;
    }
  }
  unsigned char low[256], high[256];
  unsigned forbidden = 0, highBits = 0;
  for (int code = 0; code < 256; ++code) {
    low[code] = static_cast<unsigned char>(entries[code]);
    high[code] = static_cast<unsigned char>(entries[code] >> 8);
  }
  for (int code = 0; code < 256; ++code) {
    forbidden += entries[code] == kForbiddenCode;
    highBits |= high[code];
  }
  // The slices in code order: [half][row][column] is code 128 half + 16 row
  // + column; row 0 of each half is kept as it is.
  unsigned char lowSlices[256], highSlices[256];
  for (int half = 0; half < 256; half += 128) {
    for (int column = 0; column < 16; ++column) {
      lowSlices[half + column] = low[half + column];
      highSlices[half + column] = high[half + column];
    }
    for (int code = half + 16; code < half + 128; ++code) {
      lowSlices[code] = static_cast<unsigned char>(low[code] ^ low[code - 16]);
      highSlices[code] = static_cast<unsigned char>(high[code] ^ high[code - 16]);
    }
  }
  std::memcpy(_entries, entries, sizeof entries);
  std::memcpy(_planes.low, low, sizeof low);
  std::memcpy(_planes.high, high, sizeof high);
  std::memcpy(_planes.lowSlices, lowSlices, sizeof lowSlices);
  std::memcpy(_planes.highSlices, highSlices, sizeof highSlices);
  _planes.highIsZero = highBits == 0;
  _planes.highFirst = 0xFF;
  _planes.highLast = 0x00;
  for (int code = 0; code < 256; ++code) {
    if (high[code] == 0) continue;
    if (code < _planes.highFirst) _planes.highFirst = static_cast<unsigned char>(code);
    _planes.highLast = static_cast<unsigned char>(code);
  }
  _hasForbiddenCode = forbidden != 0;
  for (int code = 0; code < 256; ++code) _lowLineCount += entries[code] == kLowLine;
  _path = BestSingleByteLookupPath();
}

bool SingleByteLookup::LookUpWith(SingleByteLookupPath path, const unsigned char* in, size_t n,
                                  unsigned short* out) const {
  return Run(SingleByteLookupPathRuns(path) ? path : BestSingleByteLookupPath(), in, n, out);
}

// Along path, which this processor runs.
bool SingleByteLookup::Run(SingleByteLookupPath path, const unsigned char* in, size_t n, unsigned short* out) const {
#if defined(__x86_64__)
  if (path == SingleByteLookupPath::Avx512Vbmi)
    single_byte_kernels::LookUpAvx512Vbmi(_planes, in, n, out);
  else if (path == SingleByteLookupPath::Avx2 && n >= single_byte_kernels::kAvx2MinimumLength)
    single_byte_kernels::LookUpAvx2(_planes, in, n, out);
  else
    LookUpSingleBytesScalar(in, n, _entries, out);
#elif defined(__aarch64__)
  if (path == SingleByteLookupPath::Neon)
    single_byte_kernels::LookUpNeon(_planes, in, n, out);
  else
    LookUpSingleBytesScalar(in, n, _entries, out);
#else
  (void)path;
  LookUpSingleBytesScalar(in, n, _entries, out);
#endif
  return !_hasForbiddenCode || !AnyForbidden(out, n);
}

void LookUpSingleBytesUnprepared(const unsigned char* in, size_t n, const unsigned short table[256],
                                 unsigned short* out) {
  if (n < kPrepareFrom || BestSingleByteLookupPath() == SingleByteLookupPath::Scalar) {
    LookUpSingleBytesScalar(in, n, table, out);
    return;
  }
  const SingleByteLookup prepared(table);
  prepared.LookUp(in, n, out);
}

}  // namespace zetv4
