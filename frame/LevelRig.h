#pragma once
// What the level flow asks of the level's camera rig and stage: set-up, the
// per-opponent framing, camera switches, the hit shake, and the two things the
// stroke capture needs (the main camera's ray through a screen point and the
// stage's grounds). The stage and camera rig (stage/StageRig) implement it.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "records/Data.h"
#include "stroke/ScreenView.h"
#include "stroke/StrokeCapture.h"

namespace drawfight {

class LevelRig {
 public:
  virtual ~LevelRig() = default;

  /// Camera rig, then stage: once per level after the fighters' set-up.
  virtual void StartLevel(Data& data) = 0;
  /// Fills the framing of opponent i with the player's and enemy i's bones
  /// (camera 0 active, the others not).
  virtual void FrameFighters(Data& data) = 0;
  /// Makes opponent camera `index` the only active one.
  virtual void ActivateOpponentCamera(int index) = 0;
  /// Makes the clear camera the only active one; false when the rig has none.
  virtual bool ActivateClearCamera() = 0;
  /// Switches every camera of the rig and the stage off (after the clear banner).
  virtual void Deactivate() = 0;
  /// The hit shake.
  virtual void Shake() = 0;
  /// After every frame's updates, before the markers follow the bones: the
  /// cameras follow the fight. Does nothing by default.
  virtual void LateUpdate(Data&) {}
  /// Puts the main camera at once where the live camera frames the fight, so
  /// that the level's first drawn frame shows the fighters rather than the
  /// view the camera had before. Does nothing by default.
  virtual void SettleCamera() {}

  /// The main camera's ray through a screen point (pixels, origin
  /// bottom-left): origin and unit direction in world space.
  virtual std::optional<std::pair<glm::vec3, glm::vec3>> ScreenRay(const glm::vec2& screen) const = 0;
  /// Screen point (pixels) of a world position as the main camera sees it.
  virtual glm::vec2 WorldToScreen(const glm::vec3& world) const = 0;
  /// The stage's ground colliders as downward rays, in stage order.
  virtual std::vector<StrokeCapture::GroundRay> Grounds() const = 0;
  /// The main camera and the screen it draws to, for the skill markers and
  /// the stroke. By default the scene's main camera (host::SceneCamera::Main);
  /// a default view when the scene has none.
  virtual ScreenView View() const;
};

}  // namespace drawfight
