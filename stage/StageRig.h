#pragma once
// The level's camera rig and stage as the level flow sees them: the rig of
// the level template ("LevelCamera" under the level), its stage
// ("LevelStage"), and the real camera of the run (CameraManager) for the
// stroke capture's rays and the interface's projections.
#include "frame/LevelRig.h"
#include "engine/core/ref.h"
#include "stage/CameraManager.h"
#include "stage/LevelCamera.h"
#include "stage/LevelStage.h"

namespace drawfight {

class StageRig final : public LevelRig {
 public:
  /// Finds the rig and the stage under `level`; `cameras` is the run's camera
  /// manager (may be null in tests: a fixed camera is used then).
  StageRig(host::SceneObject& level, CameraManager* cameras);

  void StartLevel(Data& data) override;
  void FrameFighters(Data& data) override;
  void ActivateOpponentCamera(int index) override;
  bool ActivateClearCamera() override;
  void Deactivate() override;
  void Shake() override;
  void SettleCamera() override;
  std::optional<std::pair<glm::vec3, glm::vec3>> ScreenRay(const glm::vec2& screen) const override;
  glm::vec2 WorldToScreen(const glm::vec3& world) const override;
  std::vector<StrokeCapture::GroundRay> Grounds() const override;

  LevelCamera* Camera() const { return camera_.Get(); }
  LevelStage* Stage() const { return stage_.Get(); }

 private:
  host::Camera MainCamera() const;

  host::Ref<LevelCamera> camera_;
  host::Ref<LevelStage> stage_;
  host::Ref<CameraManager> cameras_;
};

}  // namespace drawfight
