// The process-wide conversion context of the model under way (55 bytes,
// handed out byte for byte by cvtoolu), its guard, and the one 16-bit value
// majact keeps.
//
// There is one context per process, as in the legacy runtime: a set-up
// rewrites it whole under its lock, and every conversion works from one copy
// taken whole at its start, so a conversion that runs while another thread
// sets up a model uses one context or the other, never a mix.
#ifndef ZETV4CONVERSIONCONTEXT_H
#define ZETV4CONVERSIONCONTEXT_H

#include <stdint.h>

#include <atomic>
#include <mutex>

#include "ZETV4DataAdminEntries.h"

#pragma pack(push, 1)
struct ZETV4ConversionContext {
  int32_t headWord;          // always 100
  int32_t conversionMode;    // 0 nothing, 1 convert characters, 2 copy characters
  int32_t sourceSet;
  int32_t sourceRealFormat;  // 1 IBM, 2 IEEE
  int32_t sourceByteOrder;   // 1 big-endian, 2 little-endian
  int32_t targetSet;
  int32_t targetRealFormat;
  int32_t targetByteOrder;
  int32_t presetFlag1;       // logical
  int32_t presetFlag2;       // logical
  int32_t dbcsSessionFlag1;  // logical
  int32_t spareWord;
  int32_t dbcsSessionFlag2;  // logical
  int8_t presetByte1;        // 8-bit logical
  int8_t presetByte2;        // 8-bit logical
  int8_t v4ToV5;             // 8-bit logical: reading legacy data
};
#pragma pack(pop)
static_assert(sizeof(ZETV4ConversionContext) == 55, "the conversion context is 55 bytes without padding");

// Byte orders as the context records them (1 big-endian, 2 little-endian):
// data are reversed only between the two; any other pair leaves them alone.
inline bool ZETV4ByteOrdersDiffer(int from, int to) {
  return (from == ZETV4_BYTE_ORDER_BIG && to == ZETV4_BYTE_ORDER_LITTLE) ||
         (from == ZETV4_BYTE_ORDER_LITTLE && to == ZETV4_BYTE_ORDER_BIG);
}

// What the model-data routines share across threads. The context is read and
// written only under ZETV4ContextLock (single-threaded tests may touch it
// directly); the routines' own working values are per thread (see
// ZETV4WorkingStorage.h).
struct ZETV4ModelDataStorage {
  ZETV4ConversionContext context;
  std::atomic<int16_t> keptValue;  // majact
};
extern ZETV4ModelDataStorage ZETV4ModelData;
extern std::mutex ZETV4ContextLock;
// The context as it stands when the library is loaded.
extern const ZETV4ConversionContext ZETV4ContextAtLoad;

// A copy of the whole context, taken under its lock: the state one
// conversion works from.
inline ZETV4ConversionContext ZETV4ContextSnapshot() {
  std::lock_guard<std::mutex> lock(ZETV4ContextLock);
  return ZETV4ModelData.context;
}

// Runs use(context) under the context's lock: set-ups rewrite it in one step,
// and the copies handed to crccop see it whole.
template <typename Use>
inline auto ZETV4WithContext(Use use) -> decltype(use(ZETV4ModelData.context)) {
  std::lock_guard<std::mutex> lock(ZETV4ContextLock);
  return use(ZETV4ModelData.context);
}

// Static build only: back to the values at load (the calling thread's
// working storage included).
void ResetModelDataStorage();
// Static build only: the whole library back to its values at load (the
// model-data storage, then ResetEngineLayer), for tests, fuzzers and
// benchmarks. Not for use while other threads call the library.
void ResetModelDataLayer();

#endif
