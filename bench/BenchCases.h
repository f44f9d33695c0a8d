// Naming and registration of the benchmark cases. A case is named
// "<operation>/<subject>/<size>/<implementation>"; bench/run.py pairs the
// implementations of one case and tabulates them.
#ifndef ZETV4_BENCH_BENCHCASES_H
#define ZETV4_BENCH_BENCHCASES_H

#include <benchmark/benchmark.h>

#include <string>

enum : size_t { kMiB = 1024 * 1024 };

// The implementation names used in case names.
extern const char* const kOurs;    // "ZETV4"
extern const char* const kIconv;   // "iconv"
extern const char* const kIcu;     // "ICU"
extern const char* const kSegyio;  // "segyio"

std::string CaseName(const std::string& operation, const std::string& subject, const std::string& size,
                     const char* implementation);

// Registers a case measured in wall-clock time, one thread.
template <typename Body>
benchmark::internal::Benchmark* RegisterCase(const std::string& name, Body body) {
  return benchmark::RegisterBenchmark(name.c_str(), body)->UseRealTime();
}

// The main of every benchmark program: register, then run as Google
// Benchmark's command line says.
#define ZETV4_BENCHMARK_MAIN(registerCases)                          \
  int main(int argc, char** argv) {                                  \
    registerCases();                                                 \
    benchmark::Initialize(&argc, argv);                              \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    benchmark::RunSpecifiedBenchmarks();                             \
    benchmark::Shutdown();                                           \
    return 0;                                                        \
  }

#endif
