#pragma once
// A level rig for tests of the level interface: one camera looking at the
// fighting plane from the front (x in about [-6, 6] in view on the portrait
// screen), no grounds, no camera switches; shakes and deactivation are
// counted.
#include "engine/core/context.h"
#include "frame/LevelRig.h"
#include "platform/camera.h"
#include "platform/render.h"

namespace testing_support {

class FixedCameraRig final : public drawfight::LevelRig {
 public:
  /// Reference screen, pixels (portrait), when no renderer is there.
  static constexpr int kScreenWidth = 720;
  static constexpr int kScreenHeight = 1280;

  FixedCameraRig() {
    camera_.LookAt({0.f, 2.5f, 19.f}, {0.f, 1.5f, 0.f});
    camera_.fieldOfView = 60.f;
  }

  void StartLevel(drawfight::Data&) override {}
  void FrameFighters(drawfight::Data&) override {}
  void ActivateOpponentCamera(int) override {}
  bool ActivateClearCamera() override { return false; }
  void Deactivate() override { deactivated = true; }
  void Shake() override { ++shakes; }
  std::optional<std::pair<glm::vec3, glm::vec3>> ScreenRay(const glm::vec2& screen) const override {
    host::Ray ray = host::ScreenPointToRay(camera_, ScreenSize(), screen);
    return std::make_pair(ray.origin, ray.direction);
  }
  glm::vec2 WorldToScreen(const glm::vec3& world) const override {
    const glm::vec3 p = host::WorldToScreenPoint(camera_, ScreenSize(), world);
    return {p.x, p.y};
  }
  std::vector<drawfight::StrokeCapture::GroundRay> Grounds() const override { return {}; }
  drawfight::ScreenView View() const override { return {camera_, ScreenSize()}; }

  glm::ivec2 ScreenSize() const {
    if (host::HostContext* context = host::HostContext::TryCurrent(); context && context->renderer) {
      return context->renderer->ScreenSize();
    }
    return {kScreenWidth, kScreenHeight};
  }

  int shakes = 0;
  bool deactivated = false;

 private:
  host::Camera camera_;
};

}  // namespace testing_support
