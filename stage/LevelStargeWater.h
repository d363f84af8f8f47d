#pragma once
// "LevelStargeWater": a pool of water with a trigger box. Every collider that
// enters the box makes a splash ("Effects/WaterSplash", 5 s, at the collider
// raised by 0.05); each fighter sounds "WaterSplash" once per level, and all
// colliders that belong to no fighter together sound once.
//
// The trigger entries come from the fighters' puppet bones: each frame the
// water checks which of them are inside its box and reports the new ones,
// as a trigger callback would.
#include <functional>
#include <set>
#include <vector>

#include "engine/physics/physics_components.h"
#include "engine/core/ref.h"
#include "stage/LiveRecord.h"
#include "stage/LevelStageItem.h"

namespace drawfight {

class Character;

class LevelStargeWater : public LevelStageItem {
 public:
  static constexpr const char* kSplashEffect = "Effects/WaterSplash";
  static constexpr const char* kSplashSound = "WaterSplash";
  static constexpr float kSplashSeconds = 5.f;
  static constexpr float kSplashRaise = 0.05f;  ///< world units above the collider

  /// The splash handler, set at level start.
  std::function<void(host::SceneObject& other)> onTriggerEnter;
  /// Fighters that have splashed already (null: colliders of no fighter).
  std::vector<const Character*> characters;

  void StartLevel(Data& data) override;
  /// The trigger callback: forwards to onTriggerEnter when set.
  void OnTriggerEnter(host::SceneObject& other);
  /// Reports the fighters' bones that entered the box since the last frame.
  void Update() override;

 private:
  void Splash(Data& data, host::SceneObject& other);
  LiveRecord data_;  // the game record of the level this water belongs to
  std::set<const host::SceneObject*> inside_;
};

}  // namespace drawfight
