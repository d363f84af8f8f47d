#pragma once
// The floating combo numbers: "LevelUiHit" spawns one pooled
// "LevelUi/LevelUiHitItem" per hit the player lands; each rises 100 canvas
// units over the hit body in 0.4 s of game time while it fades to half, tilted
// by a random whole number of degrees, then returns to the pool.
#include <glm/vec4.hpp>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace drawfight {

struct Data;
struct AttackData;

class LevelUiHit : public host::Component {
 public:
  static constexpr const char* kItem = "LevelUi/LevelUiHitItem";

  /// For every hit the player lands.
  void Play(Data& data, const AttackData& attack);
};

class LevelUiHitItem : public host::Component {
 public:
  static constexpr const char* kFormat = "{0} 击! ";
  static constexpr float kSeconds = 0.4f;   ///< game time
  static constexpr float kRise = 100.f;     ///< canvas units
  static constexpr int kColourfulCombo = 5; ///< above it the number gets a random colour
  static constexpr float kMaxScale = 1.35f; ///< at combo 5 and above
  static constexpr int kMinTilt = -12;      ///< degrees about the screen axis, counter-clockwise
  static constexpr int kMaxTilt = 11;       ///< included

  /// The item's animation (the caller runs it on the interface's runner); it
  /// stops once `data` is no longer the running game's record.
  host::Routine CoPlay(Data& data, int combo, host::Ref<host::SceneObject> hitBody);

  /// The text of a combo number.
  static std::string Text(int combo);
  /// The size of a combo number: lerp(1, 1.35, combo / 5), clamped.
  static float Scale(int combo);
};

/// A fully saturated, fully bright, opaque colour of hue h in [0, 1].
glm::vec4 HueColour(float h);

}  // namespace drawfight
