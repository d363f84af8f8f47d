#include "stage/LevelStageCar.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "records/Data.h"
#include "util/TimeUtil.h"

namespace drawfight {

host::Routine LevelStageCar::CoAction(Data& data) {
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
      const float dt = util::TimeUtil::DeltaTime();
      offset += glm::vec3(-kSpeed * dt, 0, 0);
      Move(start + offset);
      const glm::quat turn = glm::angleAxis(glm::radians(kWheelTurn * dt), glm::vec3(0, 0, 1));
      for (const host::Ref<host::SceneObject>& wheel : _wheels) {
        if (host::SceneObject* w = wheel.Get()) w->SetRotation(turn * w->Rotation());
      }
      co_yield nullptr;
    }
    if ((root = _root.Get())) root->SetActive(false);
    host::Routine secondWait = CoWaitRandom(kMinWait, kMaxWait);
    co_yield std::move(secondWait);
  }
}

}  // namespace drawfight
