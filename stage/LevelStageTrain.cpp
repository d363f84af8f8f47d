#include "stage/LevelStageTrain.h"

#include <cmath>

#include "frame/records/Data.h"
#include "stage/LevelStageCar.h"
#include "stage/LiveRecord.h"
#include "util/SceneObjectExtension.h"
#include "util/TimeUtil.h"

namespace drawfight {

void LevelStageTrain::StartLevel(Data& data) {
  _root = util::SceneObjectExtension::Find(Object(), "Root");
  if (!_root) return;  // logged by the find
  _rootRigidbody = FindRootBody(*_root);
  record_ = &data;
  action_ = std::make_unique<util::ManualCoroutine>(CoAction(data), true);
}

void LevelStageTrain::Update() {
  if (action_ && IsLiveRecord(record_)) action_->MoveNext();
}

void LevelStageTrain::Move(const glm::vec3& world) {
  if (host::Rigidbody* body = _rootRigidbody.Get()) {
    body->MovePosition(world);
  } else if (host::SceneObject* root = _root.Get()) {
    root->SetPosition(world);
  }
}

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
