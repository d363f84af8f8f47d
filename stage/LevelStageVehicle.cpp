/*
 * Moves a vehicle's root through repeated runs with one coroutine. StartLevel finds the root and
 * its body and creates the coroutine; Update steps it only while the starting record is live,
 * because the coroutine holds a reference to that record. Subclasses shape the runs through Run
 * and act on each driven frame through Drove.
 */
#include "stage/LevelStageVehicle.h"

#include <cmath>

#include "engine/core/context.h"
#include "records/Data.h"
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

host::Routine LevelStageVehicle::CoAction(Data& data) {
  const VehicleRun run = Run();
  if (run.hiddenOnStartScreen)
    if (host::SceneObject* root = _root.Get()) root->SetActive(false);
  while (data.level.tutorial) co_yield nullptr;
  while (true) {
    if (host::SceneObject* root = _root.Get()) root->SetActive(false);
    host::Routine firstWait = CoWaitRandom(run.minWait, run.maxWait);
    co_yield std::move(firstWait);

    host::SceneObject* root = _root.Get();
    if (!root) co_return;
    root->SetLocalPosition(glm::vec3(0.f));
    root->SetActive(true);
    // Read after the local reset, so it is the run's start in world space.
    const glm::vec3 start = root->Position();
    glm::vec3 offset(0.f);
    // Motion follows a world axis but the distance is read on local z, so the parent's turn must
    // map one onto the other for the run to end.
    while ((root = _root.Get()) && std::abs(root->LocalPosition().z) <= run.runLength) {
      const float dt = util::TimeUtil::DeltaTime();
      glm::vec3 step(0.f);
      step[run.axis] = -run.speed * dt;
      offset += step;
      Move(start + offset);
      Drove(dt);
      co_yield nullptr;
    }
    // This wait leads straight into the next hidden one: the car stays hidden 6–10 s between runs,
    // while the train stands shown for 3–5 s first.
    if (run.hiddenAfterRun)
      if ((root = _root.Get())) root->SetActive(false);
    host::Routine secondWait = CoWaitRandom(run.minWait, run.maxWait);
    co_yield std::move(secondWait);
  }
}

void LevelStageVehicle::Move(const glm::vec3& world) {
  if (host::Rigidbody* body = _rootRigidbody.Get()) {
    body->MovePosition(world);
  } else if (host::SceneObject* root = _root.Get()) {
    root->SetPosition(world);
  }
}

}  // namespace drawfight
