#pragma once
// "LevelStagePlane": a parked plane whose propeller spins (1800°/s about its
// local Z) and whose renderer's texture scrolls (0.2 per second along v), in
// real time: it keeps moving while the game is slowed or paused.
#include "engine/render/mesh_renderer.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

namespace drawfight {

class LevelStagePlane : public host::Component {
 public:
  static constexpr float kPropellerTurn = 1800.f;  ///< degrees per second
  static constexpr float kScrollSpeed = 0.2f;      ///< texture offset per second

  host::Ref<host::SceneObject> rotation;  ///< the propeller
  host::Ref<host::MeshRenderer> renderer;  ///< the renderer whose texture scrolls

  void Update() override;
  /// One frame of `seconds` (unscaled).
  void Advance(float seconds);

 private:
  host::SceneMaterial* _material = nullptr;  // the renderer's own copy, taken on the first frame
};

}  // namespace drawfight
