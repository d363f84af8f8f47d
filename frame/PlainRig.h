#pragma once
// The camera and stage stand-in: one camera looking at the fighting plane
// from the front, sliding sideways to keep the player and the current
// opponent in the middle, and the stage's ground boxes (by default one flat
// ground whose top is at y = 0 between x = −10 and +10). No camera switches,
// no shake.
#include "frame/LevelRig.h"
#include "frame/StageStandIns.h"
#include "platform/camera.h"

namespace drawfight {

class PlainRig final : public LevelRig {
 public:
  /// Reference screen, pixels (portrait).
  static constexpr int kScreenWidth = 720;
  static constexpr int kScreenHeight = 1280;

  /// One flat ground: top at y = `groundTop`, x within ±`groundHalfWidth`.
  explicit PlainRig(float groundTop = 0.f, float groundHalfWidth = 10.f);
  /// The stage's ground boxes (the default ground when there are none).
  explicit PlainRig(std::vector<GroundBox> grounds);

  void StartLevel(Data&) override {}
  void FrameFighters(Data&) override {}
  void ActivateOpponentCamera(int index) override { activeCamera = index; }
  bool ActivateClearCamera() override { return false; }
  void Deactivate() override { deactivated = true; }
  void Shake() override { ++shakes; }
  /// Slides the camera towards the middle of the two fighters (game time:
  /// it all but stops while a stroke is drawn).
  void LateUpdate(Data& data) override;
  std::optional<std::pair<glm::vec3, glm::vec3>> ScreenRay(const glm::vec2& screen) const override;
  glm::vec2 WorldToScreen(const glm::vec3& world) const override;
  std::vector<StrokeCapture::GroundRay> Grounds() const override;
  ScreenView View() const override { return {camera_, ScreenSize()}; }

  /// How fast the camera closes on the middle of the fight, per game second.
  static constexpr float kFollowRate = 2.5f;

  /// The main camera.
  const host::Camera& Camera() const { return camera_; }
  glm::ivec2 ScreenSize() const;

  int activeCamera = 0;
  int shakes = 0;
  bool deactivated = false;

 private:
  host::Camera camera_;
  std::vector<GroundBox> grounds_;
};

}  // namespace drawfight
