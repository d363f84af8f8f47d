#pragma once
// A fighter's skills: the library of stroke templates (recognition and lookup
// by key) and the performer that plays one skill on the fighter's animated
// body: the stroke is placed at the limb it was drawn from, the skill's
// animation plays, the body follows the stroke and attack windows put chosen
// puppet bones on the attack layer with a hit budget.
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/humanoid.h"
#include "engine/core/routine.h"
#include "fighters/SkillTimeline.h"
#include "stroke/BoneType.h"
#include "stroke/SkillData.h"
#include "stroke/SkillLibrary.h"

namespace drawfight {

class Character;
class FighterRig;

class SkillManager {
 public:
  /// Every skill's hit budget is armed with this at the end of a skill.
  explicit SkillManager(Character& character);

  // ---- library ----
  /// Adds the built-in templates of these keys (null: all ten).
  void SetSkillNames(const std::vector<std::string>* skillNames) { _library.SetSkillNames(skillNames); }
  std::shared_ptr<SkillData> GetSkill(std::string_view skillName) const { return _library.GetSkill(skillName); }
  /// Recognition of a stroke drawn from `boneType` (+x forward, world units).
  /// Links the winning template to the first skill row of its key (none for
  /// a skill without a row); the link stays set.
  std::shared_ptr<SkillData> GetSkill(const std::vector<glm::vec3>& skillInputs, BoneType boneType);
  static host::HumanBone GetBone(BoneType boneType) { return SkillLibrary::GetBone(boneType); }
  const SkillLibrary& library() const { return _library; }

  // ---- performance ----
  /// Performs `skillData` along `skillInputs` (the stroke relative to its
  /// first point, world orientation, world units) drawn from the single limb
  /// `boneType`. Ends at once, changing nothing, when the limb has no bone or
  /// the puppet has no joint for it.
  host::Routine CoPlaySkill(std::shared_ptr<SkillData> skillData, std::vector<glm::vec3> skillInputs,
                            BoneType boneType);

  /// Every jointed puppet bone back on its resting layer.
  void ResetAttackBone();
  /// Called by the fighter as it is destroyed: a skill abandoned from then on
  /// leaves the (departing) body alone.
  void Detach() { _detached = true; }
  /// Resting layers, then `bones` on the attack layer.
  void SetAttackBone(const std::vector<host::HumanBone>& bones);
  /// The resting layer of a bone: arms and feet rest on the humanoid layer,
  /// every other bone on the puppet layer.
  static int RestingLayer(host::HumanBone bone, bool isPlayer);
  static int AttackLayer(bool isPlayer);

  /// Places the body at `to`, or short of it where the opponent's body stands
  /// in the way (FighterSpacing::StopAtOpponent), unless the ground lies
  /// between (then placement stops for the rest of the skill); the body ends
  /// dynamic either way.
  void MoveXY(const glm::vec3& to);
  /// MoveXY to (to.x, the body's y, to.z).
  void MoveX(const glm::vec3& to);

  /// Whether the player turns towards the opponent after each frame.
  bool updateDirectionEnabled = true;
  /// Hits still allowed in the current attack window (> 0: contacts count).
  float attackCount = 0.f;
  /// The budget a window is armed with (player 2, enemy the band's combo).
  float defaultAttack = 1.f;
  /// The template of the skill being (or last) performed.
  std::shared_ptr<SkillData> skillData;
  /// The stroke placed on the body for the current skill, world units.
  std::vector<glm::vec3> worldInputs;
  /// While true the movement primitives place the body on the path.
  bool moveEnabled = false;

 private:
  FighterRig& Rig() const;
  void Arm() { attackCount = defaultAttack; }
  void Close() { attackCount = 0.f; }
  void Play(std::string_view state, float secondsIntoState = 0.f);
  void CrossFade(std::string_view state, float seconds);
  void SetAnimatorSpeed(float speed);
  host::Routine WaitForAnimation(float normalizedTime = 1.f);
  /// One frame of chasing: blend from the body towards target by ratio over
  /// `seconds` of the segment, optionally floored at y = 0, then MoveXY (or
  /// MoveX when horizontal).
  void Chase(const glm::vec3& target, float ratio, float seconds, bool floored, bool horizontal);
  /// Scaled seconds on the performance's clock (see SkillTimeline).
  host::Routine Wait(float seconds) { return _timeline.CoWait(seconds); }
  /// An eased (in-cubic) or linear segment on the performance's clock.
  host::Routine Eased(float seconds, SkillTimeline::OnSegment f) {
    return _timeline.CoSegment(seconds, &SkillTimeline::InCubic, std::move(f));
  }
  host::Routine Linear(float seconds, SkillTimeline::OnSegment f) {
    return _timeline.CoSegment(seconds, &SkillTimeline::Linear, std::move(f));
  }
  void Push(const glm::vec3& velocityChange);
  float Forward() const { return _forward; }

  host::Routine Choreography(const std::string& key);
  host::Routine CoRun();
  host::Routine CoBackJump();
  host::Routine CoChargePunch();
  host::Routine CoDoublePunch();
  host::Routine CoRapidPunch();
  host::Routine CoJumpHighKick();
  host::Routine CoReverseRollingKick();
  host::Routine CoUppercut();
  host::Routine CoJumpGroundPunch();
  host::Routine CoWhirlwindKick();
  /// A segment of `seconds` that chases points[i] by i / |points| for every
  /// i below |points| - 1: the shape most choreographies share.
  host::Routine CoChasePath(std::vector<glm::vec3> points, float seconds, bool floored, bool horizontal);

  /// A performance abandoned where it stands (its slot set to none, or
  /// replaced) would leave the body hanging kinematic in the air with its
  /// attack bones live and turning off; this puts the fighter back at rest:
  /// resting layers, dynamic body, animator speed 1, turning on.
  void RestAfterAbandon();
  class AbandonGuard;

  Character* _character;
  SkillLibrary _library;
  SkillTimeline _timeline;
  float _forward = 1.f;  // the fighter's direction when the skill began
  /// Counts performances begun; an abandoned one restores the fighter only
  /// while no later one has begun (a replacing routine starts first).
  unsigned _performance = 0;
  bool _detached = false;
};

}  // namespace drawfight
