#pragma once
// "LevelStageCar": a car that crosses the back of the stage again and again.
// Its "Root" child (the body with its kinematic rigid body) is hidden for
// 3–5 s, drives 4 units/s along world −X until it has come 30 units from
// where it started (measured along its parent's local Z, which the prop's
// template turns onto world X), hides again and waits again. While the start
// screen is up it waits where the template put it. A fighter it meets is
// pushed by the physics; the car deals no damage.
#include <memory>
#include <vector>

#include "host/physics_components.h"
#include "host/ref.h"
#include "stage/LevelStageItem.h"
#include "util/ManualCoroutine.h"

namespace drawfight {

class LevelStageCar : public LevelStageItem {
 public:
  static constexpr float kSpeed = 4.f;           ///< world units per second
  static constexpr float kRunLength = 30.f;      ///< local-Z travel of one run
  static constexpr float kWheelTurn = 1800.f;    ///< degrees per second
  static constexpr float kMinWait = 3.f, kMaxWait = 5.f;  ///< seconds

  std::vector<host::Ref<host::SceneObject>> _wheels;
  host::Ref<host::SceneObject> _root;
  host::Ref<host::Rigidbody> _rootRigidbody;

  void StartLevel(Data& data) override;
  /// Steps the running action once per frame.
  void Update() override;

  bool Running() const { return static_cast<bool>(action_); }

 private:
  host::Routine CoAction(Data& data);
  void Move(const glm::vec3& world);
  std::unique_ptr<util::ManualCoroutine> action_;
  const Data* record_ = nullptr;  // the record the action reads
};

/// Shared by the car and the train: the root's rigid body (on it or its
/// active children), and a random wait of 3–5 scaled seconds.
host::Rigidbody* FindRootBody(host::SceneObject& root);
host::Routine CoWaitRandom(float minSeconds, float maxSeconds);

}  // namespace drawfight
