/*
 * Both buttons look up their visible part at level start; retry also hides it, settings leaves it
 * as it is.
 */
#include "ui/LevelUiButtons.h"

#include "util/SceneObjectExtension.h"

namespace drawfight {

void LevelUiRetryButton::StartLevel() {
  _root = util::SceneObjectExtension::Find(Object(), "Root");
  if (host::SceneObject* root = _root.Get()) root->SetActive(false);
}

void LevelUiSettingButton::StartLevel() { _root = util::SceneObjectExtension::Find(Object(), "Root"); }

}  // namespace drawfight
