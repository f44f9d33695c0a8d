// The tolerance reals of the current model: ZETolerEngine brings them into
// the representation the conversion context asks for and hands them back to
// the model store; cvttoler converts them in place.
#include <stdint.h>

#include "ZETFoundation.h"
#include "ZETLegacyRuntime.h"
#include "ZETV4DataAdminEntries.h"
#include "modeldata/ZETV4WorkingStorage.h"

namespace {

constexpr int kToleranceReals = 23;
constexpr int64_t kToleranceBytes = 8 * kToleranceReals;
constexpr int kCurrentModel = 1;  // igraplus: the current model's entity

// The trace channel of the model-level conversions. The static's guard is
// the process-wide once-flag; the object is destroyed at process exit.
void OpenTraceChannel() {
  static char emptyText[] = "";  // the channel takes a writable text
  static ZETTrace channel("TRACE_ZETAIX", emptyText, ZETTraModeDefault, "STDOUT", 1024);
  (void)channel;
}

// The tolerance reals start at 8 x decale[4] in toler. The offset comes from
// the model; one that puts the reals outside the block yields null.
unsigned char* ToleranceReals() {
  const int64_t step = decale[4];
  if (step < 0 || step > (ZET_TOLER_BLOCK_BYTES - kToleranceBytes) / 8) return nullptr;
  return toler + 8 * step;
}

}  // namespace

extern "C" ZETV4_API int cvttoler(void) {
  auto& storage = ZETV4Working.tolerance;
  dectol(&storage.dectolWord);
  unsigned char* reals = ToleranceReals();
  if (reals == nullptr) return 1;
  storage.count = kToleranceReals;
  return cvtr8(reals, &storage.count) == 1 ? 1 : 0;
}

ZETV4_API int ZETolerEngine(int& error) {
  OpenTraceChannel();
  macupdt();

  VELTAEntity* entity = nullptr;
  igraplus(&kCurrentModel, &entity);
  if (entity == nullptr) return 1;
  // The model's basic answer is not used; asking for it is part of the
  // runtime's protocol before the tolerances are touched.
  if (VELTAModel* model = entity->IsOfModel()) model->GetBasic();

  if (cvttoler() != 0) {
    error = ZETV4_ERROR_TOLERANCE_CONVERSION;
    return 1;
  }
  coptol();
  error = 0;
  return 0;
}
