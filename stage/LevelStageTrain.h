#pragma once
// "LevelStageTrain": a train that passes through the back of the stage. Its
// "Root" child is hidden during the start screen and for 3–5 s, then runs
// 4 units/s along world −Z until it has come 80 units (about 20 s), stays
// shown at the end of its run for another 3–5 s, and starts again. It pushes
// what it meets and deals no damage.
#include <memory>

#include "host/physics_components.h"
#include "host/ref.h"
#include "stage/LevelStageItem.h"
#include "util/ManualCoroutine.h"

namespace drawfight {

class LevelStageTrain : public LevelStageItem {
 public:
  static constexpr float kSpeed = 4.f;       ///< world units per second
  static constexpr float kRunLength = 80.f;  ///< local-Z travel of one run
  static constexpr float kMinWait = 3.f, kMaxWait = 5.f;

  host::Ref<host::SceneObject> _root;
  host::Ref<host::Rigidbody> _rootRigidbody;

  void StartLevel(Data& data) override;
  void Update() override;

  bool Running() const { return static_cast<bool>(action_); }

 private:
  host::Routine CoAction(Data& data);
  void Move(const glm::vec3& world);
  std::unique_ptr<util::ManualCoroutine> action_;
  const Data* record_ = nullptr;  // the record the action reads
};

}  // namespace drawfight
