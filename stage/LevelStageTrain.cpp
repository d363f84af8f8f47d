#include "stage/LevelStageTrain.h"

#include <cmath>

#include "records/Data.h"
#include "util/TimeUtil.h"

namespace drawfight {

host::Routine LevelStageTrain::CoAction(Data& data) {
  if (host::SceneObject* root = _root.Get()) root->SetActive(false);
  while (data.level.tutorial) co_yield nullptr;
  while (true) {
    if (host::SceneObject* root = _root.Get()) root->SetActive(false);
    host::Routine firstWait = CoWaitRandom(kMinWait, kMaxWait);
    co_yield std::move(firstWait);

    host::SceneObject* root = _root.Get();
    if (!root) co_return;
    root->SetLocalPosition(glm::vec3(0.f));
    root->SetActive(true);
    const glm::vec3 start = root->Position();
    glm::vec3 offset(0.f);
    while ((root = _root.Get()) && std::abs(root->LocalPosition().z) <= kRunLength) {
      offset += glm::vec3(0, 0, -kSpeed * util::TimeUtil::DeltaTime());
      Move(start + offset);
      co_yield nullptr;
    }
    // Still shown at the end of its run.
    host::Routine secondWait = CoWaitRandom(kMinWait, kMaxWait);
    co_yield std::move(secondWait);
  }
}

}  // namespace drawfight
