#pragma once
// An opponent: attacks on a timer with authored demonstration strokes chosen
// by its strength band, telegraphs the stroke as a line on its body, and takes
// hits through its damage routine. Only the level's current enemy acts.
#include <glm/vec3.hpp>
#include <optional>

#include "fighters/Character.h"
#include "progression/enemy_attack_master.h"
#include "stroke/SkillTrigger.h"

namespace progression {
struct EnemyLevelMaster;
}  // namespace progression

namespace drawfight {

struct AttackData;

class Enemy : public Character {
 public:
  /// Where an enemy waits, far above the stage, until it is spawned.
  static constexpr glm::vec3 kWaitingPosition{0.f, 100.f, 0.f};

  /// Level set-up with the band of the user's level: the model by the
  /// player's model, HP scaled from `_maxHp`, the budget from the band's combo.
  /// The enemy keeps the band's key and reads the band from the table later.
  void StartLevel(Data& data, const progression::EnemyLevelMaster& enemyLevel);
  void ManualUpdate(Data& data) override;
  void ManualLateUpdate(Data& data);
  /// Faces the player (-x while the player is strictly left). `ratio` 1 snaps.
  void UpdateDirection(Data& data, float ratio);
  void ClearLevel();
  void FailLevel();

  /// Brings the enemy into the fight: at a random spot 3 to 6 units from the
  /// player when `_randomSpawn`, else back at its authored place; shown.
  void Spawn(Data& data);
  /// The attack decision of one frame: a trigger when the pause has run out.
  std::optional<SkillTrigger> GetSkill(Data& data);
  /// Performs a trigger; the level faces the player first (`updateDirection`).
  host::Routine CoPlaySkill(Data& data, SkillTrigger skillTrigger, bool updateDirection);
  /// Takes a hit: the reactions in their own slots, or the knock-out.
  host::Routine CoDamage(Data& data, AttackData attack);
  /// A landed hit uses up the enemy's budget until its skill arms it again.
  void Attack(Data& data);

  static void Register(host::ComponentRegistry& registry);

  /// Base HP of this enemy model; replaced by the level's value at level start.
  float _maxHp = 10.f;
  bool _randomSpawn = false;
  int damageCount = 0;
  int attackCount = 0;
  /// Scaled seconds until the next attack.
  float skillTriggerTime = 1.5f;
  /// An optional authored timeline on the enemy; stopped when it is hit.
  host::Ref<host::Component> playableDirector;
  glm::vec3 originalPosition{0.f};
  /// Row keys into the balance tables, which every boot clears and refills:
  /// the band of this level (its `level`) and the trigger row chosen last.
  std::optional<int> enemyLevelKey;
  std::optional<progression::EnemyAttackKey> enemyAttackKey;

  /// The band and the trigger row as the tables hold them now, or null.
  const progression::EnemyLevelMaster* EnemyLevel() const;
  const progression::EnemyAttackMaster* EnemyAttack() const;

 private:
  void RestartIdlePause();
  int _holds = 0;  ///< turns in a row without a move that lands on the stage
  /// Chooses the trigger row for the current counters (keeps its key).
  void ChooseAttackRow(const progression::EnemyLevelMaster& enemyLevel);
};

/// The enemy model that goes with the player's model name.
std::string EnemyModelFor(const std::string& playerModelName);

}  // namespace drawfight
