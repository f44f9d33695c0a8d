// The current model and its entity. There is one of each; whether a model is
// current and what GetBasic answers is set through SetCurrentModel.
#include "ZETRuntimeInternal.h"

namespace {

VELTAEntity theEntity;
VELTAModel theModel;

}  // namespace

int VELTAModel::GetBasic() {
  zethost::detail::NoteCall("GetBasic");
  zethost::detail::RuntimeState& runtime = zethost::detail::Runtime();
  std::lock_guard<std::mutex> guard(runtime.lock);
  return runtime.store.modelBasic;
}

VELTAModel* VELTAEntity::IsOfModel() {
  zethost::detail::NoteCall("IsOfModel");
  return &theModel;
}

extern "C" int igraplus(const int*, VELTAEntity** entity) {
  zethost::detail::NoteCall("igraplus");
  zethost::detail::RuntimeState& runtime = zethost::detail::Runtime();
  std::lock_guard<std::mutex> guard(runtime.lock);
  if (entity == nullptr || !runtime.store.modelPresent) return 1;
  *entity = &theEntity;
  return 0;
}

namespace zethost {

void SetCurrentModel(bool present, int basic) {
  detail::RuntimeState& runtime = detail::Runtime();
  std::lock_guard<std::mutex> guard(runtime.lock);
  runtime.store.modelPresent = present;
  runtime.store.modelBasic = basic;
}

}  // namespace zethost
