#pragma once
// A combatant on the stage: the player's fighter or an opponent. At level
// start it takes over its model's rig (animated body + puppet), makes its
// skill library and performer and its floating HUD; from then on the level's
// frame update drives it through a few per-frame and per-event hooks.
//
// Fighting happens on the plane z = 0; a fighter faces +x (direction +1) or
// -x (direction -1).
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "fighters/FighterHooks.h"
#include "fighters/FighterRig.h"
#include "fighters/SkillManager.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene.h"
#include "util/ManualCoroutine.h"

namespace drawfight {

struct Data;
struct SkillData;

class Character : public host::Component {
 public:
  /// The controller, physics material and knocked-out material resources.
  static constexpr const char* kSkillAnimator = "Skills/SkillAnimator";
  static constexpr const char* kSkillCharacterMaterial = "Materials/SkillCharacter";
  static constexpr const char* kKilledMaterial = "Players/Player_Killed";
  static constexpr const char* kCharacterUi = "Character/CharacterUi";
  /// Height of the animated body's capsule standing and lying, world units.
  static constexpr float kStandingHeight = 2.1f;
  static constexpr float kLyingHeight = 0.2f;
  /// Below this y (world units) a fighter has fallen off the stage.
  static constexpr float kFallHeight = -3.f;

  Character();
  ~Character() override;

  /// Called immediately before and after a skill routine runs: stiffen the
  /// puppet, switch trails by the skill's limb, end a damage flash.
  void OnBeginSKill(Data& data, const SkillData& skillData);
  void OnEndSkill(Data& data);
  /// Called at the start and end of a damage routine. The start drops a
  /// skill in progress and closes its attack window.
  void OnBeginDamage(Data& data);
  void OnEndDamage(Data& data);
  /// Per frame: keeps the animated body on the plane; falling below y = -3
  /// puts the fighter out of the fight.
  virtual void ManualUpdate(Data& data);
  /// Per physics step: caps the speed of a dynamic animated body.
  void ManualFixedUpdate(Data& data);

  /// The animator's object (null before StartLevel or once the body is gone).
  host::SceneObject* AnimatorObject() const { return rig ? rig->AnimatorObject() : nullptr; }
  /// Its animated body is below the fall height: it has left the stage.
  bool FellOff() const {
    const host::SceneObject* body = AnimatorObject();
    return body && body->Position().y < kFallHeight;
  }
  /// Cross-fades the animator in fixed time, if it has one.
  void CrossFade(std::string_view state, float seconds);
  /// Turns the animated body to face +x (direction +1) or -x: yaw 90° or 270°.
  /// With `snap` the rotation is set at once, otherwise it moves towards it
  /// by the frame-rate-independent blend with `ratio`.
  void TurnTowards(int newDirection, bool snap, float ratio);
  /// Faces +x (1) or -x (-1) in the record at once. Every clip is authored for
  /// a fighter facing +x, so the animator plays them with the other side while
  /// the fighter faces -x: whichever way it faces, a move strikes with the
  /// limbs nearest the camera.
  void SetDirection(int newDirection);
  /// The limb of a fighter facing +x as this fighter shows it: the other
  /// side's twin while it faces -x (the animator plays it mirrored).
  BoneType FacingLimb(BoneType limb) const;
  /// Shows or hides the floating HP bar.
  void SetHpBarVisible(bool visible);

  /// Builds the rig of a fighter from the model StartLevel loaded, when no
  /// rig was handed over before; by default the model's active-ragdoll rig.
  static FighterRigFactory defaultRigFactory;

  /// The calls into the HUD and the level; given by the level before
  /// StartLevel (empty: none are made).
  FighterHooks hooks;

  bool isPlayer = false;
  /// The fighter's bodies and look; set before StartLevel by tests, otherwise
  /// made by defaultRigFactory from the model.
  std::unique_ptr<FighterRig> rig;
  /// Material sets of the puppet's renderers at level start.
  std::vector<std::vector<std::string>> humanoidMaterials;
  std::string humanoidKilledMaterial;
  /// The floating HP bar and name.
  host::Ref<host::SceneObject> ui;
  std::unique_ptr<SkillManager> skill;
  /// The current stroke relative to its first point: mirrored so that +x is
  /// forward, in world orientation, and a demonstration placed on the body.
  std::vector<glm::vec3> skillSearchInputs;
  std::vector<glm::vec3> skillInputs;
  std::vector<glm::vec3> skillWorldInputs;
  float hp = 0.f;
  float maxHp = 0.f;
  /// Consecutive hits landed; raised and cleared by hit resolution.
  int combo = 0;
  int direction = 1;
  /// Out of the fight (knocked out or fallen).
  bool killed = false;
  /// Speed limit of the animated body, units per second.
  float maxVelocity = 5.f;
  /// The fighter this one faces now (set by the level each frame); its body
  /// stops this one's moves and slides (FighterSpacing::StopAtOpponent).
  host::Ref<Character> opponent;
  /// Hit effects attached to this fighter's bones; hidden when a skill starts.
  std::vector<host::Ref<host::SceneObject>> damageEffects;

  util::RoutineSlot coSkill;
  util::RoutineSlot coDamege;
  util::RoutineSlot coDamageMaterial;
  util::RoutineSlot coDamageMotion;

 protected:
  /// Held in a skill routine's frame from OnBeginSKill on: calls OnEndSkill
  /// when the routine leaves its scope, also when the routine is abandoned
  /// where it stands (otherwise the puppet would stay stiff until the next
  /// skill or hit). A later skill of the same fighter takes over the drive.
  class EndSkillScope {
   public:
    EndSkillScope(Character& character, Data& data)
        : _character(&character), _data(&data), _turn(character._skillTurn) {}
    EndSkillScope(const EndSkillScope&) = delete;
    EndSkillScope& operator=(const EndSkillScope&) = delete;
    ~EndSkillScope() {
      if (!_character->_destroying && _character->_skillTurn == _turn) _character->OnEndSkill(*_data);
    }

   private:
    Character* _character;
    Data* _data;
    unsigned _turn;
  };

  /// Common level set-up of both fighters. `attack` is the hit budget per
  /// attack window, not a damage value.
  void StartLevel(Data& data, float startHp, float attack, bool player);
  /// Instantiates a model template under the fighter object (logged when missing).
  host::SceneObject* LoadModel(const std::string& path);

 private:
  void SwitchTrails(Data& data, const SkillData& skillData);

  unsigned _skillTurn = 0;  // OnBeginSKill calls so far
  bool _destroying = false;
};

/// The fighter's stroke line as the level's telegraph shows it: one point per stroke point.
void ClearLine(Character& character);

}  // namespace drawfight
