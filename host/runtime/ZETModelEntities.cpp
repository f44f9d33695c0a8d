// The current model and its entity. There is one of each; whether a model is
// current and what GetBasic answers is set through SetCurrentModel.
#include "ZETRuntimeInternal.h"

namespace {

VELTAEntity theEntity;
VELTAModel theModel;

}  // namespace

int VELTAModel::GetBasic() {
  zethost::detail::NoteCall("GetBasic");
  return zethost::detail::ModelStore().modelBasic;
}

VELTAModel* VELTAEntity::IsOfModel() {
  zethost::detail::NoteCall("IsOfModel");
  return &theModel;
}

extern "C" int igraplus(const int*, VELTAEntity** entity) {
  zethost::detail::NoteCall("igraplus");
  if (entity == nullptr || !zethost::detail::ModelStore().modelPresent) return 1;
  *entity = &theEntity;
  return 0;
}

namespace zethost {

void SetCurrentModel(bool present, int basic) {
  detail::ModelStore().modelPresent = present;
  detail::ModelStore().modelBasic = basic;
}

}  // namespace zethost
