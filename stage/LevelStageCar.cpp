#include "stage/LevelStageCar.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "frame/records/Data.h"
#include "host/context.h"
#include "stage/LiveRecord.h"
#include "util/SceneObjectExtension.h"
#include "util/TimeUtil.h"

namespace drawfight {

host::Rigidbody* FindRootBody(host::SceneObject& root) { return root.GetComponentInChildren<host::Rigidbody>(); }

host::Routine CoWaitRandom(float minSeconds, float maxSeconds) {
  const float seconds = host::HostContext::Current().random.Range(minSeconds, maxSeconds);
  host::Routine wait = util::ManualCoroutine::CoWait(seconds, false);
  co_yield std::move(wait);
}

void LevelStageCar::StartLevel(Data& data) {
  _root = util::SceneObjectExtension::Find(Object(), "Root");
  if (!_root) return;  // logged by the find; the level goes on without the car
  _rootRigidbody = FindRootBody(*_root);
  record_ = &data;
  action_ = std::make_unique<util::ManualCoroutine>(CoAction(data), true);
}

void LevelStageCar::Update() {
  if (action_ && IsLiveRecord(record_)) action_->MoveNext();
}

void LevelStageCar::Move(const glm::vec3& world) {
  if (host::Rigidbody* body = _rootRigidbody.Get()) {
    body->MovePosition(world);
  } else if (host::SceneObject* root = _root.Get()) {
    root->SetPosition(world);  // a car without a body still drives by
  }
}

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
