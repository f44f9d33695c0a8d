// What the processor this process runs on can do, the one place that names
// its features: the kernels, the UTF-8 codec and the real-array paths ask
// here before they run a vector path, and run no instruction the processor
// (or its operating system: GCC's answer includes the consent, XCR0, to the
// wider registers) lacks. Asked once per process and library.
//
// The vector paths come in families, each a whole set of instructions:
// "avx512" (AVX-512 F, BW, VL, VBMI and VBMI2 with BMI2: byte permutes,
// compress and expand; a processor lacking any of them runs the "avx2"
// family), "avx2", "neon" (aarch64, where every processor has it) and
// "scalar", no vector path. ZETV4_ISA may hold the choice to a family or
// below, for measurements and for tests of the narrower paths on a wide
// machine: on x86-64 "scalar", "avx2" or "avx512", on aarch64 "scalar" or
// "neon". Any other value, or none, leaves the processor's answer.
// Header-only, so that the host stand-ins (which see only platform/) use it
// as well.
#ifndef ZETPROCESSORFEATURES_H
#define ZETPROCESSORFEATURES_H

#include <cstdlib>
#include <cstring>

enum class ZETKernelFamily { kScalar, kAvx2, kAvx512, kNeon };

struct ZETProcessorFeatures {
  bool avx2 = false;    // x86-64: the AVX2 family runs
  bool avx512 = false;  // x86-64: the AVX-512 family runs (avx2 then holds as well)
  bool neon = false;    // aarch64: Advanced SIMD, part of its base instruction set
  ZETKernelFamily family = ZETKernelFamily::kScalar;  // the widest that runs
};

// The name ZETV4_ISA and `v4conv --version` give the family.
inline const char* ZETKernelFamilyName(ZETKernelFamily family) {
  switch (family) {
    case ZETKernelFamily::kAvx2:
      return "avx2";
    case ZETKernelFamily::kAvx512:
      return "avx512";
    case ZETKernelFamily::kNeon:
      return "neon";
    case ZETKernelFamily::kScalar:
      break;
  }
  return "scalar";
}

// The processor's answer held to the family named by ceiling (ZETV4_ISA's
// value; null or unknown: no ceiling).
inline ZETProcessorFeatures ZETAskProcessor(const char* ceiling) {
  ZETProcessorFeatures features;
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  features.avx2 = __builtin_cpu_supports("avx2");
  features.avx512 = features.avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                    __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
                    __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi2");
  if (ceiling != nullptr && std::strcmp(ceiling, "avx2") == 0) features.avx512 = false;
  if (ceiling != nullptr && std::strcmp(ceiling, "scalar") == 0) features.avx2 = features.avx512 = false;
  features.family = features.avx512 ? ZETKernelFamily::kAvx512
                                    : features.avx2 ? ZETKernelFamily::kAvx2 : ZETKernelFamily::kScalar;
#elif defined(__aarch64__)
  features.neon = ceiling == nullptr || std::strcmp(ceiling, "scalar") != 0;
  features.family = features.neon ? ZETKernelFamily::kNeon : ZETKernelFamily::kScalar;
#else
  (void)ceiling;
#endif
  return features;
}

inline const ZETProcessorFeatures& ZETProcessor() {
  static const ZETProcessorFeatures features = ZETAskProcessor(std::getenv("ZETV4_ISA"));
  return features;
}

#endif
