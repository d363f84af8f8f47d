#pragma once
// The reactions both kinds of fighter share: the damage motion (hit stop and
// a knock-away), the damage flash, and the knock-out.
#include "fighters/GameRecords.h"
#include "engine/core/routine.h"

namespace drawfight {

class Character;

class SkillCharacterUtil {
 public:
  /// Hit stop (time scale 0.1 for 0.1 real seconds; the hit's camera effect
  /// restores it), then the reaction named by the attacker's skill:
  /// "ダメージ1" knocks the victim away and back up, "ダメージ2" also lays it
  /// down for 0.5 s; any other reaction plays no motion.
  static host::Routine CoDamageMotion(Character& character, AttackData attack);
  /// Every material becomes the knocked-out material for 0.5 s of game time.
  static host::Routine CoDamageMaterial(Character& character);
  /// Knock-down, knocked-out material for good, then the puppet goes limp.
  static host::Routine CoKilled(Character& character);

  /// Seconds of real time the hit stop lasts, and its time scale.
  static constexpr float kHitStopSeconds = 0.1f;
  static constexpr float kHitStopTimeScale = 0.1f;
};

}  // namespace drawfight
