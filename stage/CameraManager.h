#pragma once
// "CameraManager": the one real camera of the run and the brain on it that
// follows the level's live virtual camera. Lives on the game's persistent
// root; each frame after the game's updates it steps the brain with the
// screen's aspect and hands the brain's lens to the real camera.
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/render/scene_camera.h"
#include "engine/camera/virtual_camera.h"

namespace drawfight {

class CameraManager : public host::Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  host::Ref<host::SceneCamera> mainCamera;
  host::Ref<host::CameraBrain> brain;

  /// mainCamera = the scene's main camera; brain = the first brain on this
  /// object or its active children. Once at boot.
  void Initialize();
  void LateUpdate() override;
  /// Steps the brain by `seconds` and copies its pose and lens onto the
  /// main camera (the brain lives on the camera's object).
  void UpdateCamera(float seconds);

  /// The main camera as a host camera (pose and lens); a default camera when
  /// there is none.
  host::Camera Description() const;

  /// The camera manager of the boot scene. When the scene has none, the brain
  /// and the manager join the scene's "MainCamera"-tagged camera, or a new
  /// "MainCamera" object (camera, brain, manager) when there is no such camera.
  static CameraManager& EnsureBootCamera(host::Scene& scene);
};

}  // namespace drawfight
