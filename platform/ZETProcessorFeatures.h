// What the processor this process runs on can do, the one place that names
// its features: the kernels, the UTF-8 codec and the real-array paths ask
// here before they run a vector path, and run no instruction the processor
// (or its operating system: GCC's answer includes the consent, XCR0, to the
// wider registers) lacks. Asked once per process and library.
//
// ZETV4_ISA may hold the choice lower, for measurements and for tests of the
// plain loops on a wide machine: "scalar" runs no vector path (on aarch64 no
// NEON form either), "avx2" none wider than AVX2. Any other value, or none, leaves the processor's answer.
// Header-only, so that the host stand-ins (which see only platform/) use it
// as well.
#ifndef ZETPROCESSORFEATURES_H
#define ZETPROCESSORFEATURES_H

#include <cstdlib>
#include <cstring>

struct ZETProcessorFeatures {
  bool avx2 = false;        // x86-64 AVX2
  bool avx512Vbmi = false;  // x86-64 AVX-512 F, BW and VBMI (byte permutes)
  bool avx512Utf8 = false;  // x86-64 AVX-512 F, BW, VL and VBMI2 with BMI2 (compress and expand)
  bool neon = false;        // aarch64 Advanced SIMD: part of its base instruction set, never asked
};

inline ZETProcessorFeatures ZETAskProcessor() {
  ZETProcessorFeatures features;
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  features.avx2 = __builtin_cpu_supports("avx2");
  const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  features.avx512Vbmi = avx512 && __builtin_cpu_supports("avx512vbmi");
  features.avx512Utf8 = avx512 && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi2") &&
                        __builtin_cpu_supports("bmi2");
#endif
#if defined(__aarch64__)
  features.neon = true;
#endif
  const char* ceiling = std::getenv("ZETV4_ISA");
  if (ceiling != nullptr && (std::strcmp(ceiling, "scalar") == 0 || std::strcmp(ceiling, "avx2") == 0)) {
    features.avx512Vbmi = false;
    features.avx512Utf8 = false;
    if (std::strcmp(ceiling, "scalar") == 0) features.avx2 = features.neon = false;
  }
  return features;
}

inline const ZETProcessorFeatures& ZETProcessor() {
  static const ZETProcessorFeatures features = ZETAskProcessor();
  return features;
}

#endif
