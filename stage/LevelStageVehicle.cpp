#include "stage/LevelStageVehicle.h"

#include "engine/core/context.h"
#include "stage/LiveRecord.h"
#include "util/SceneObjectExtension.h"

namespace drawfight {

host::Rigidbody* FindRootBody(host::SceneObject& root) { return root.GetComponentInChildren<host::Rigidbody>(); }

host::Routine CoWaitRandom(float minSeconds, float maxSeconds) {
  const float seconds = host::HostContext::Current().random.Range(minSeconds, maxSeconds);
  host::Routine wait = util::ManualCoroutine::CoWait(seconds, false);
  co_yield std::move(wait);
}

void LevelStageVehicle::StartLevel(Data& data) {
  _root = util::SceneObjectExtension::Find(Object(), "Root");
  if (!_root) return;
  _rootRigidbody = FindRootBody(*_root);
  record_ = LiveRecord(data);
  action_ = std::make_unique<util::ManualCoroutine>(CoAction(data), true);
}

void LevelStageVehicle::Update() {
  if (action_ && record_.Get()) action_->MoveNext();
}

void LevelStageVehicle::Move(const glm::vec3& world) {
  if (host::Rigidbody* body = _rootRigidbody.Get()) {
    body->MovePosition(world);
  } else if (host::SceneObject* root = _root.Get()) {
    root->SetPosition(world);
  }
}

}  // namespace drawfight
