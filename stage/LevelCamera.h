#pragma once
// "LevelCamera": a level's camera rig. Virtual camera i frames the fight
// against enemy i with target group i; after the enemies' cameras the rig may
// hold one named "ClearCamera" for the end of the level. The impulse source
// shakes the view on hits.
#include <array>
#include <span>
#include <vector>

#include "engine/anim/humanoid.h"
#include "engine/core/ref.h"
#include "engine/render/render_settings.h"
#include "engine/core/scene.h"
#include "engine/camera/virtual_camera.h"

namespace drawfight {

class LevelCamera : public host::Component {
 public:
  /// Name of the virtual camera that takes over when the last enemy falls.
  static constexpr std::string_view kClearCameraName = "ClearCamera";
  /// The bones of each fighter a camera keeps in view, in this order.
  static constexpr std::array<host::HumanBone, 6> kFramedBones = {
      host::HumanBone::Hips,     host::HumanBone::Head,     host::HumanBone::LeftFoot,
      host::HumanBone::RightFoot, host::HumanBone::LeftHand, host::HumanBone::RightHand};
  /// Weight and radius (world units) of every framed bone: the radius holds
  /// a hand, a foot or the head round its bone, and no more, so the framing
  /// goes by the fighters themselves rather than by empty margins.
  static constexpr float kMemberWeight = 1.0f;
  static constexpr float kMemberRadius = 0.3f;
  /// Shadow strength the rig gives its lights at level start.
  static constexpr float kShadowStrength = 0.7f;

  host::Ref<host::CameraImpulseSource> impulseSource;
  std::vector<host::Ref<host::VirtualCamera>> virtualCameras;
  std::vector<host::Ref<host::CameraTargetGroup>> targetGroups;
  std::vector<host::Ref<host::SceneLight>> lights;

  /// Once per level, before the stage starts: every listed light gets the
  /// rig's shadow strength.
  void StartLevel();

  /// Level start framing: camera 0 alone is active; group i gets the
  /// player's bones and then enemy i's bones. A camera without an enemy of
  /// its index (the clear camera) frames the player alone; a camera without
  /// a group of its index is skipped (logged).
  void FrameFighters(std::span<host::SceneObject* const> playerBones,
                     const std::vector<std::vector<host::SceneObject*>>& enemyBones);
  /// Makes camera `index` the only active one (none for an index past the end).
  void ActivateCamera(int index);
  /// Makes the clear camera the only active one; false (nothing changes) when
  /// the rig has none.
  bool ActivateClearCamera();
  /// Switches every virtual camera of the rig off (after the clear banner).
  void DeactivateCameras();
  /// Fires the impulse source once (every resolved hit).
  void Shake();

  /// The camera named "ClearCamera", or nullptr.
  host::VirtualCamera* ClearCamera() const;
};

}  // namespace drawfight
