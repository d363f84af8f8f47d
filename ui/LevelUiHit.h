#pragma once
// The floating combo numbers: "LevelUiHit" spawns one pooled
// "LevelUi/LevelUiHitItem" per hit the player lands; each rises 100 canvas
// units over the hit body in 0.4 s of game time while it fades to half, tilted
// by a random whole number of degrees, then returns to the pool. A new number
// replaces the one still showing (numbers never stack), and a number stays
// under the victim's hit-point bar however high the hit.
#include <cstdint>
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

  /// For every hit the player lands; takes the place of the number showing.
  void Play(Data& data, const AttackData& attack);

 private:
  host::Ref<host::SceneObject> _shown;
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

  /// Canvas units kept between a number's top edge and the victim's bar.
  static constexpr float kBarMargin = 8.f;

  /// The item's animation (the caller runs it on the interface's runner); it
  /// stops once `data` is no longer the running game's record, or once the
  /// item plays again. `head` is the victim's head (null: no bar to keep under).
  host::Routine CoPlay(Data& data, int combo, host::Ref<host::SceneObject> hitBody,
                       host::Ref<host::SceneObject> head = {});

  /// The highest centre y (screen pixels) a number of half height
  /// `halfHeight` (screen pixels) may take under a bar whose bottom is at
  /// `barBottom`, `margin` pixels apart.
  static float HighestCentre(float barBottom, float halfHeight, float margin) {
    return barBottom - margin - halfHeight;
  }

  /// The text of a combo number.
  static std::string Text(int combo);
  /// The size of a combo number: lerp(1, 1.35, combo / 5), clamped.
  static float Scale(int combo);

 private:
  std::uint64_t _plays = 0;  // each play's routine runs only while it is the latest
};

/// A fully saturated, fully bright, opaque colour of hue h in [0, 1].
glm::vec4 HueColour(float h);

}  // namespace drawfight
