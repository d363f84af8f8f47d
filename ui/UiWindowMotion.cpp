/*
 * Pops a panel in by passing a scale setter to the out-back easing; the setter looks the object up
 * each time and skips a destroyed one.
 */
#include "ui/UiWindowMotion.h"

#include "util/Ease.h"

namespace drawfight {

host::Routine UiWindowMotion::CoPopIn(host::SceneObject& root, float seconds, bool realTime) {
  host::Ref<host::SceneObject> target(&root);
  auto scale = [target](float s) {
    if (host::SceneObject* o = target.Get()) o->SetLocalScale(glm::vec3(s, s, 1.f));
  };
  scale(0.f);
  host::Routine pop = util::Ease::CoOutBack(seconds, scale, realTime);
  co_yield std::move(pop);
  scale(1.f);
}

}  // namespace drawfight
