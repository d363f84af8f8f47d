#pragma once
// The camera and stage stand-in: one fixed camera looking at the fighting
// plane from the front, framing the middle of the stage, and one flat ground
// whose top is at y = groundTop between x = −groundHalfWidth and
// +groundHalfWidth. No camera switches, no shake.
#include "frame/LevelRig.h"
#include "host/camera.h"

namespace drawfight {

class PlainRig final : public LevelRig {
 public:
  /// Reference screen, pixels (portrait).
  static constexpr int kScreenWidth = 720;
  static constexpr int kScreenHeight = 1280;

  PlainRig(float groundTop = 0.f, float groundHalfWidth = 10.f);

  void StartLevel(Data&) override {}
  void FrameFighters(Data&) override {}
  void ActivateOpponentCamera(int index) override { activeCamera = index; }
  bool ActivateClearCamera() override { return false; }
  void Deactivate() override { deactivated = true; }
  void Shake() override { ++shakes; }
  std::optional<std::pair<glm::vec3, glm::vec3>> ScreenRay(const glm::vec2& screen) const override;
  glm::vec2 WorldToScreen(const glm::vec3& world) const override;
  std::vector<StrokeCapture::GroundRay> Grounds() const override;
  ScreenView View() const override { return {camera_, ScreenSize()}; }

  /// The fixed main camera.
  const host::Camera& Camera() const { return camera_; }
  glm::ivec2 ScreenSize() const;

  int activeCamera = 0;
  int shakes = 0;
  bool deactivated = false;

 private:
  host::Camera camera_;
  float groundTop_;
  float groundHalfWidth_;
};

}  // namespace drawfight
