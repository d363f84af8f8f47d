#pragma once
// What the car and the train share: a "Root" child (the vehicle's body,
// usually with a kinematic rigid body) that a routine moves level after
// level, stepped once per frame while the game record it started on is live.
#include <memory>

#include "engine/physics/physics_components.h"
#include "engine/core/ref.h"
#include "stage/LiveRecord.h"
#include "stage/LevelStageItem.h"
#include "util/ManualCoroutine.h"

namespace drawfight {

class LevelStageVehicle : public LevelStageItem {
 public:
  host::Ref<host::SceneObject> _root;
  host::Ref<host::Rigidbody> _rootRigidbody;

  /// Finds "Root" and its body and starts the vehicle's action. Without a
  /// root (logged by the find) the level goes on without the vehicle.
  void StartLevel(Data& data) override;
  /// Steps the running action once per frame.
  void Update() override;

  bool Running() const { return static_cast<bool>(action_); }

 protected:
  /// The vehicle's whole behaviour, from the level start on.
  virtual host::Routine CoAction(Data& data) = 0;
  /// Puts the root at `world`: through its body when it has one (so it
  /// pushes what it meets), else by placing the object.
  void Move(const glm::vec3& world);

 private:
  std::unique_ptr<util::ManualCoroutine> action_;
  LiveRecord record_;  // the record the action reads
};

/// The root's rigid body (on it or its active children), or null.
host::Rigidbody* FindRootBody(host::SceneObject& root);
/// A random wait of `minSeconds`–`maxSeconds` scaled seconds.
host::Routine CoWaitRandom(float minSeconds, float maxSeconds);

}  // namespace drawfight
