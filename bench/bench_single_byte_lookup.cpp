// The single-byte lookup alone, writing into a buffer made once: the plain
// loop against each vector path this processor runs, an AVX2 gather variant
// that was the other candidate, and ICU's ibm-37 converter (ucnv_toUChars,
// one call per piece, as an application would convert a string), on 16 MiB of
// EBCDIC Latin text and on 80-byte fields converted one call each. A second
// table whose entries all need both bytes shows the cost of the high plane.
// Every implementation's result is compared with the plain loop's before it
// is timed; one that differs is reported failed.
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <stdint.h>

#include <string>
#include <vector>

#include "BenchCases.h"
#include "BenchInputs.h"
#include "BenchLibrarySetup.h"
#include "ZETProcessorFeatures.h"
#include "codec/ZETV4CSSingleByteLookup.h"
#include "tables/ZETV4CSTransTableCache.h"

#if defined(ZETV4_BENCH_HAVE_ICU)
#include <unicode/ucnv.h>
#endif

namespace {

using zetv4::SingleByteLookup;
using zetv4::SingleByteLookupPath;

const size_t kTextBytes = 16 * kMiB;
const size_t kFieldCount = kMiB / kFieldLength;

// Chosen: SingleByteLookup::LookUp, the path it takes on this processor.
enum class Implementation { Chosen, Scalar, Avx2, Avx512Vbmi, Neon, Gather, Icu };

struct Variant {
  const char* name;
  Implementation implementation;
};
const Variant kVariants[] = {{"chosen", Implementation::Chosen},
                             {"scalar", Implementation::Scalar},
                             {"AVX2", Implementation::Avx2},
                             {"AVX512VBMI", Implementation::Avx512Vbmi},
                             {"NEON", Implementation::Neon},
                             {"gather", Implementation::Gather},
                             {kIcu, Implementation::Icu}};

// The candidate not taken: vpgatherdd from the entries widened to 32 bits,
// eight codes per gather, packed back to 16-bit units.
#if defined(__x86_64__)
__attribute__((target("avx2"))) void LookUpByGather(const unsigned char* in, size_t n, const uint32_t* wide,
                                                    unsigned short* out) {
  const int* base = reinterpret_cast<const int*>(wide);
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m128i codes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m256i first = _mm256_i32gather_epi32(base, _mm256_cvtepu8_epi32(codes), 4);
    const __m256i second = _mm256_i32gather_epi32(base, _mm256_cvtepu8_epi32(_mm_srli_si128(codes, 8)), 4);
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(first, second), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), packed);
  }
  for (; i < n; ++i) out[i] = static_cast<unsigned short>(wide[in[i]]);
}

bool GatherRuns() { return ZETProcessor().avx2; }
#else
// An x86-64 candidate only.
void LookUpByGather(const unsigned char*, size_t, const uint32_t*, unsigned short*) {}
bool GatherRuns() { return false; }
#endif

// A table and the text looked up through it.
struct Subject {
  std::vector<unsigned short> table;
  std::vector<uint32_t> wide;
  const std::string* text = nullptr;
  const char* icuName = nullptr;  // null: no ICU converter holds this table
  std::string error;
};

std::vector<unsigned short> SetTable(int set, std::string* why) {
  UseShippedTableFiles();
  unsigned short* table = nullptr;
  int size = 0, rank = 0;
  if (!LoadTransTable(set, &table, &size, &rank) || table == nullptr || size < 256) {
    *why = "no forward table for set " + std::to_string(set) + " along ZETReffilesPath";
    return {};
  }
  return std::vector<unsigned short>(table, table + 256);
}

// EBCDIC Latin text through set 20's table, which maps into Latin-1; or the
// same bytes through a table whose upper codes all map above 0xFF.
const Subject& SubjectFor(bool wideTable, bool fields) {
  static Subject made[2][2];
  Subject& subject = made[wideTable][fields];
  if (!subject.table.empty() || !subject.error.empty()) return subject;
  const BenchCodeSet& set = kBenchCodeSets[0];
  subject.text = fields ? LegacyFields(set, kFieldCount, &subject.error) : LegacyText(set, kTextBytes, &subject.error);
  if (subject.text == nullptr) return subject;
  subject.table = SetTable(set.v4Set, &subject.error);
  if (subject.table.empty()) return subject;
  if (wideTable) {
    for (int code = 0x80; code < 0x100; ++code) subject.table[code] = static_cast<unsigned short>(0x0400 + code);
  } else {
    subject.icuName = set.icuName;
  }
  subject.wide.assign(subject.table.begin(), subject.table.end());
  return subject;
}

bool PathOf(Implementation implementation, SingleByteLookupPath* path) {
  switch (implementation) {
    case Implementation::Avx2:
      *path = SingleByteLookupPath::Avx2;
      return true;
    case Implementation::Avx512Vbmi:
      *path = SingleByteLookupPath::Avx512Vbmi;
      return true;
    case Implementation::Neon:
      *path = SingleByteLookupPath::Neon;
      return true;
    default:
      *path = SingleByteLookupPath::Scalar;
      return false;
  }
}

// ICU's converter of a set, opened for the case; or why there is none.
class IcuConverter {
 public:
  explicit IcuConverter(const char* name) {
#if defined(ZETV4_BENCH_HAVE_ICU)
    if (name == nullptr) {
      _error = "no ICU converter holds this table";
      return;
    }
    UErrorCode status = U_ZERO_ERROR;
    _converter = ucnv_open(name, &status);
    if (U_FAILURE(status)) {
      if (_converter != nullptr) ucnv_close(_converter);
      _converter = nullptr;
      _error = std::string("ICU has no converter ") + name + ": " + u_errorName(status);
    }
#else
    (void)name;
    _error = "ICU not installed (libicu-dev)";
#endif
  }
  ~IcuConverter() {
#if defined(ZETV4_BENCH_HAVE_ICU)
    if (_converter != nullptr) ucnv_close(_converter);
#endif
  }
  IcuConverter(const IcuConverter&) = delete;
  IcuConverter& operator=(const IcuConverter&) = delete;

  const std::string& error() const { return _error; }

  // n bytes to n units; out has room for n units, and ICU reports, not
  // fails, the terminator it has no room for.
  bool ToUChars(const unsigned char* in, size_t n, unsigned short* out) {
#if defined(ZETV4_BENCH_HAVE_ICU)
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written = ucnv_toUChars(_converter, reinterpret_cast<UChar*>(out), static_cast<int32_t>(n),
                                          reinterpret_cast<const char*>(in), static_cast<int32_t>(n), &status);
    return U_SUCCESS(status) && written == static_cast<int32_t>(n);
#else
    (void)in;
    (void)n;
    (void)out;
    return false;
#endif
  }

 private:
#if defined(ZETV4_BENCH_HAVE_ICU)
  UConverter* _converter = nullptr;
#endif
  std::string _error;
};

// One piece (the whole text or one field) through the implementation; false
// when it cannot convert.
class Converter {
 public:
  Converter(const Subject& subject, Implementation implementation)
      : _subject(subject), _implementation(implementation), _prepared(subject.table.data()),
        _icu(implementation == Implementation::Icu ? subject.icuName : nullptr) {
    PathOf(implementation, &_path);
  }

  // Empty when the implementation can run here, else why not.
  std::string Missing() const {
    if (_implementation == Implementation::Icu) return _icu.error();
    if (_implementation == Implementation::Gather) return GatherRuns() ? "" : "no AVX2 on this processor";
    if (_implementation != Implementation::Scalar && !zetv4::SingleByteLookupPathRuns(_path))
      return std::string("no ") + zetv4::SingleByteLookupPathName(_path) + " on this processor";
    return "";
  }

  bool Convert(const unsigned char* in, size_t n, unsigned short* out) {
    switch (_implementation) {
      case Implementation::Chosen:
        return _prepared.LookUp(in, n, out);
      case Implementation::Scalar:
        zetv4::LookUpSingleBytesScalar(in, n, _subject.table.data(), out);
        return true;
      case Implementation::Avx2:
      case Implementation::Avx512Vbmi:
      case Implementation::Neon:
        return _prepared.LookUpWith(_path, in, n, out);
      case Implementation::Gather:
        LookUpByGather(in, n, _subject.wide.data(), out);
        return true;
      case Implementation::Icu:
        return _icu.ToUChars(in, n, out);
    }
    return false;
  }

 private:
  const Subject& _subject;
  Implementation _implementation;
  SingleByteLookupPath _path = SingleByteLookupPath::Scalar;
  SingleByteLookup _prepared;
  IcuConverter _icu;
};

void Lookup(benchmark::State& state, bool wideTable, bool fields, Implementation implementation) {
  const Subject& subject = SubjectFor(wideTable, fields);
  if (!subject.error.empty()) return state.SkipWithError(subject.error.c_str());
  Converter converter(subject, implementation);
  const std::string missing = converter.Missing();
  if (!missing.empty()) return state.SkipWithError(missing.c_str());

  const unsigned char* text = reinterpret_cast<const unsigned char*>(subject.text->data());
  const size_t length = fields ? kFieldLength : subject.text->size();
  const size_t count = subject.text->size() / length;
  std::vector<unsigned short> units(length), expected(length);
  for (size_t i = 0; i < count; ++i) {
    zetv4::LookUpSingleBytesScalar(text + i * length, length, subject.table.data(), expected.data());
    if (!converter.Convert(text + i * length, length, units.data()) || units != expected)
      return state.SkipWithError(("result differs from the plain loop's in piece " + std::to_string(i + 1)).c_str());
  }
  for (auto _ : state) {
    for (size_t i = 0; i < count; ++i) benchmark::DoNotOptimize(converter.Convert(text + i * length, length, units.data()));
    benchmark::ClobberMemory();
  }
  if (implementation == Implementation::Chosen)
    state.SetLabel(zetv4::SingleByteLookupPathName(SingleByteLookup(subject.table.data()).Path()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * length * count));
}

void RegisterCases() {
  for (bool wideTable : {false, true}) {
    for (bool fields : {false, true}) {
      for (const Variant& variant : kVariants) {
        if (wideTable && variant.implementation == Implementation::Icu) continue;
        const std::string name = CaseName("SBLookup", wideTable ? "wide-table" : kBenchCodeSets[0].label,
                                          fields ? "80B-fields" : "16MiB", variant.name);
        const Implementation implementation = variant.implementation;
        RegisterCase(name, [=](benchmark::State& state) { Lookup(state, wideTable, fields, implementation); });
      }
    }
  }
}

}  // namespace

ZETV4_BENCHMARK_MAIN(RegisterCases)
