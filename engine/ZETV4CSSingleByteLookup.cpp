// Preparation of single-byte tables, the reference loop, and the choice of
// the kernel from what the processor reports.
#include "engine/ZETV4CSSingleByteLookup.h"

#include "catalogue/ZETV4Codes.h"
#include "engine/ZETV4CSSingleByteKernels.h"

namespace zetv4 {

namespace {

// What the processor can run, asked once per process. GCC's answer includes
// the operating system's consent (XCR0) to the wider registers.
struct ProcessorFeatures {
  bool avx2;
  bool avx512Vbmi;
};

ProcessorFeatures AskProcessor() {
  // Fills in the data that __builtin_cpu_supports reads, so the answers hold even if the first
  // question comes before the runtime's own constructors have run.
  __builtin_cpu_init();
  ProcessorFeatures features{};
  features.avx2 = __builtin_cpu_supports("avx2");
  // The three features count as one path: a processor with only some of them gets AVX2 or the
  // scalar loop.
  features.avx512Vbmi = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                        __builtin_cpu_supports("avx512vbmi");
  return features;
}

const ProcessorFeatures& Processor() {
  // Initialised on the first call, once even when several threads arrive together.
  static const ProcessorFeatures features = AskProcessor();
  return features;
}

unsigned short Restricted(Restriction restriction, unsigned short value) {
  // The forbidden code passes under every restriction; turned into a low line, it would no longer
  // make a conversion fail. 0x007E passes as well, while 0x007F becomes 0x005F.
  if (restriction == Restriction::None || value == kForbiddenCode || value <= kIso646Last) return value;
  if (restriction == Restriction::Iso646KeepKatakana && value >= kHalfwidthKatakanaFirst &&
      value <= kHalfwidthKatakanaLast)
    return value;
  return kLowLine;
}

bool AnyForbidden(const unsigned short* units, size_t n) {
  bool found = false;
  for (size_t i = 0; i < n; ++i) found |= units[i] == kForbiddenCode;
  return found;
}

// Below this length a one-off lookup does not pay for preparing the table.
constexpr size_t kPrepareFrom = 4096;

}  // namespace

bool SingleByteLookupPathRuns(SingleByteLookupPath path) {
  switch (path) {
    case SingleByteLookupPath::Scalar:
      return true;
    case SingleByteLookupPath::Avx2:
      return Processor().avx2;
    case SingleByteLookupPath::Avx512Vbmi:
      return Processor().avx512Vbmi;
  }
  // A value that no case names counts as not runnable, so LookUpWith replaces it.
  return false;
}

SingleByteLookupPath BestSingleByteLookupPath() {
  if (Processor().avx512Vbmi) return SingleByteLookupPath::Avx512Vbmi;
  if (Processor().avx2) return SingleByteLookupPath::Avx2;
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
  }
  return "?";
}

void LookUpSingleBytesScalar(const unsigned char* in, size_t n, const unsigned short table[256],
                             unsigned short* out) {
  for (size_t i = 0; i < n; ++i) out[i] = table[in[i]];
}

SingleByteLookup::SingleByteLookup(const unsigned short table[256], Restriction restriction) {
  bool highIsZero = true;
  for (int code = 0; code < 256; ++code) {
    // Restricted before it is stored anywhere, so that the scalar loop's entries and the kernels'
    // planes give the same units.
    const unsigned short entry = Restricted(restriction, table[code]);
    _entries[code] = entry;
    // Lets LookUpWith skip the scan of its output for tables that cannot produce the code.
    _hasForbiddenCode |= entry == kForbiddenCode;
    _planes.low[code] = static_cast<unsigned char>(entry & 0xFF);
    _planes.high[code] = static_cast<unsigned char>(entry >> 8);
    highIsZero &= _planes.high[code] == 0;
  }
  _planes.highIsZero = highIsZero;
  for (int half = 0; half < 2; ++half) {
    for (int row = 0; row < 8; ++row) {
      const int first = 128 * half + 16 * row;
      for (int column = 0; column < 16; ++column) {
        const int code = first + column;
        // Each row is stored as its XOR with the row before, and row 0 of each half as it is, so
        // XORing rows 0 to r of a half gives row r back. With low bytes equal to their codes,
        // column 5 of rows 0 to 3 holds 0x05, 0x10, 0x30, 0x10, which combine to 0x35.
        _planes.lowSlices[half][row][column] =
            static_cast<unsigned char>(_planes.low[code] ^ (row > 0 ? _planes.low[code - 16] : 0));
        _planes.highSlices[half][row][column] =
            static_cast<unsigned char>(_planes.high[code] ^ (row > 0 ? _planes.high[code - 16] : 0));
      }
    }
  }
}

bool SingleByteLookup::LookUpWith(SingleByteLookupPath path, const unsigned char* in, size_t n,
                                  unsigned short* out) const {
  // Must come before the dispatch: a kernel the processor lacks would stop the process with an
  // illegal instruction.
  if (!SingleByteLookupPathRuns(path)) path = BestSingleByteLookupPath();
  if (path == SingleByteLookupPath::Avx512Vbmi)
    single_byte_kernels::LookUpAvx512Vbmi(_planes, in, n, out);
  else if (path == SingleByteLookupPath::Avx2 && n >= single_byte_kernels::kAvx2MinimumLength)
    single_byte_kernels::LookUpAvx2(_planes, in, n, out);
  else
    LookUpSingleBytesScalar(in, n, _entries, out);
  // False means a forbidden code came out; all n units are written even then.
  return !_hasForbiddenCode || !AnyForbidden(out, n);
}

void LookUpSingleBytesUnprepared(const unsigned char* in, size_t n, const unsigned short table[256],
                                 unsigned short* out) {
  // 4095 bytes still go straight through the caller's table; from 4096 on it is prepared, unless
  // only the scalar loop could use it.
  if (n < kPrepareFrom || BestSingleByteLookupPath() == SingleByteLookupPath::Scalar) {
    LookUpSingleBytesScalar(in, n, table, out);
    return;
  }
  const SingleByteLookup prepared(table);
  prepared.LookUp(in, n, out);
}

}  // namespace zetv4
