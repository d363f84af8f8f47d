#pragma once
// The player's fighter: performs the skill recognised from the finished
// stroke, turns towards the current opponent between skills and registers
// the contact handlers that turn touches into pending hits.
#include <memory>
#include <string>
#include <vector>

#include "fighters/Character.h"
#include "stroke/SkillTrigger.h"

namespace progression {
struct SkillMaster;
}

namespace drawfight {

class Enemy;
struct AttackData;

class Player : public Character {
 public:
  /// Hit budget of the player per attack window.
  static constexpr float kAttack = 2.f;

  /// Level set-up: the model by `UserData.modelName`, HP from the growth
  /// table, the owned skills, the contact handlers, the skill markers.
  void StartLevel(Data& data);
  void ManualLateUpdate(Data& data);
  /// Faces the current enemy: +x while strictly left of it. `ratio` ≥ 1 snaps,
  /// anything below turns by the fixed ratio 0.4.
  void UpdateDirection(Data& data, float ratio);
  void ClearLevel();
  void FailLevel();

  /// Places a demonstration stroke on the player's body at the trigger's limb.
  void SetSkillWorldInput(const SkillTrigger& skillTrigger);

  /// The skill turn after a release: recognise the stroke (or take the next
  /// debug name in editor mode) and perform it.
  host::Routine CoPlaySkill(Data& data);
  /// Performs `skillData` with the player's current stroke.
  host::Routine CoPlaySkill(Data& data, std::shared_ptr<SkillData> skillData);
  /// Performs a demonstration trigger's skill (the reward preview).
  host::Routine CoPlaySkillPreview(Data& data, SkillTrigger skillTrigger);

  /// Spends one hit of the budget after a landed hit on a living enemy.
  void Attack(Data& data, Enemy* enemy);
  /// Takes a hit: reactions, or the knock-out when the HP runs out.
  host::Routine CoDamage(Data& data, AttackData attack);

  /// Contact of one of the player's puppet bones with `other` (solid, begin).
  void OnPuppetCollisionEnter(Data& data, host::SceneObject& bone, host::SceneObject& other);
  /// Contact of `other` with one of the player's bodies (trigger or solid, begin).
  void OnBodyContactEnter(Data& data, host::SceneObject& body, host::SceneObject& other);

  static void Register(host::ComponentRegistry& registry);

  /// Skills performed in this level.
  int skillCount = 0;
  /// Development aid: skill names performed in turn in editor mode.
  std::vector<std::string> debugSkillNames;
  int debugSkillNameIndex = 0;
  /// Strokes recorded in editor mode, one per skill turn (a copy each).
  std::vector<SkillTrigger> recordedStrokes;
  /// The skill-marker set under the fighter.
  host::Ref<host::SceneObject> skillUis;

 private:
  float PlayerDamage(const Data& data) const;
};

}  // namespace drawfight
