#pragma once
// What the car and the train share: a "Root" child (the vehicle's body,
// usually with a kinematic rigid body) that one routine drives run after run
// through the level, stepped once per frame while the game record it started
// on is live. Each run: hidden for a random wait, shown at the run's start,
// driven along one world axis until it has come the run's length (measured
// along its parent's local Z), then a second random wait.
#include <memory>

#include "engine/physics/physics_components.h"
#include "engine/core/ref.h"
#include "stage/LiveRecord.h"
#include "stage/LevelStageItem.h"
#include "util/ManualCoroutine.h"

namespace drawfight {

/// How a vehicle runs.
struct VehicleRun {
  float speed;          ///< world units per second
  float runLength;      ///< local-Z travel of one run
  int axis;             ///< the world axis it drives along, towards negative (0 x, 2 z)
  float minWait, maxWait;  ///< seconds, scaled
  bool hiddenOnStartScreen;  ///< else it waits where the template put it
  bool hiddenAfterRun;       ///< else it stays shown at the end of its run
};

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
  /// How this vehicle runs.
  virtual VehicleRun Run() const = 0;
  /// Called each frame it drives, after it moved `seconds` worth.
  virtual void Drove(float seconds) { (void)seconds; }
  /// Puts the root at `world`: through its body when it has one (so it
  /// pushes what it meets), else by placing the object.
  void Move(const glm::vec3& world);

 private:
  /// The vehicle's whole behaviour, from the level start on.
  host::Routine CoAction(Data& data);

  std::unique_ptr<util::ManualCoroutine> action_;
  LiveRecord record_;  // the record the action reads
};

/// The root's rigid body (on it or its active children), or null.
host::Rigidbody* FindRootBody(host::SceneObject& root);
/// A random wait of `minSeconds`–`maxSeconds` scaled seconds.
host::Routine CoWaitRandom(float minSeconds, float maxSeconds);

}  // namespace drawfight
