/*
 * Performs a skill on a fighter's rig: CoPlaySkill moves the stroke to the limb, resets the shared
 * state, yields the choreography chosen by the skill's animation name and then puts the fighter
 * back at rest. Path following runs from CoChasePath through Chase to MoveXY, which stops the body
 * at the opponent or hands it to the physics at the ground. A bone attacks by sitting on an attack
 * layer, so the layers have to be reset after every performance, including one abandoned halfway.
 */
#include "fighters/SkillManager.h"

#include <algorithm>

#include "fighters/Character.h"
#include "fighters/FighterRig.h"
#include "fighters/FighterSpacing.h"
#include "fighters/GameRecords.h"
#include "platform/log.h"
#include "progression/master_data.h"
#include "util/Ease.h"
#include "util/ManualCoroutine.h"

namespace drawfight {

using host::HumanBone;

SkillManager::SkillManager(Character& character) : _character(&character) {}

FighterRig& SkillManager::Rig() const { return *_character->rig; }

int SkillManager::AttackLayer(bool isPlayer) {
  return isPlayer ? LayerData::playerPuppetAttack : LayerData::enemyPuppetAttack;
}

// Arms, hands and feet rest on the humanoid layer; every other bone, upper and lower legs
// included, falls to the puppet layer.
int SkillManager::RestingLayer(HumanBone bone, bool isPlayer) {
  switch (bone) {
    case HumanBone::LeftUpperArm:
    case HumanBone::RightUpperArm:
    case HumanBone::LeftLowerArm:
    case HumanBone::RightLowerArm:
    case HumanBone::LeftHand:
    case HumanBone::RightHand:
    case HumanBone::LeftFoot:
    case HumanBone::RightFoot:
      return isPlayer ? LayerData::playerHumanoid : LayerData::enemyHumanoid;
    default:
      return isPlayer ? LayerData::playerPuppet : LayerData::enemyPuppet;
  }
}

void SkillManager::ResetAttackBone() {
  if (!_character->rig) return;
  const auto& joints = Rig().Joints();
  for (size_t i = 0; i < joints.size(); ++i) Rig().SetJointLayer(i, RestingLayer(joints[i].bone, _character->isPlayer));
}

// Resets first, so bones chosen by an earlier call do not go on attacking. A bone without a joint
// in the rig is skipped.
void SkillManager::SetAttackBone(const std::vector<HumanBone>& bones) {
  ResetAttackBone();
  const auto& joints = Rig().Joints();
  for (HumanBone bone : bones) {
    auto it = std::find_if(joints.begin(), joints.end(), [bone](const RigJoint& j) { return j.bone == bone; });
    if (it != joints.end())
      Rig().SetJointLayer(static_cast<size_t>(it - joints.begin()), AttackLayer(_character->isPlayer));
  }
}

// Places the body at the target, cut short at the opponent, unless a ray cast along the move from
// 0.25 above the body meets the ground. That hit clears moveEnabled, so later calls only keep the
// body dynamic until the flag is set again, as CoPlaySkill does at its start.
void SkillManager::MoveXY(const glm::vec3& target) {
  FighterRig& rig = Rig();
  if (moveEnabled) {
    const glm::vec3 pos = rig.BodyPosition();
    const glm::vec3 to = FighterSpacing::StopAtOpponent(*_character, pos, target);
    const glm::vec3 delta = to - pos;
    const float length = glm::length(delta);
    // A zero-length move cannot cross anything; the ray needs a direction.
    if (length <= 0.f || !rig.GroundHit(pos + glm::vec3(0, 0.25f, 0), delta / length, length)) {
      rig.PlaceBody(to);
      return;
    }
    moveEnabled = false;
  }
  rig.BecomeDynamic();
}

// Keeps the body's present height, so the rises and dips of a stroke have no effect.
void SkillManager::MoveX(const glm::vec3& to) { MoveXY({to.x, Rig().BodyPosition().y, to.z}); }

// The start time is passed as a fraction of the clip: 0.1 s into a 0.5 s clip gives 0.2. If the
// controller, state or clip length is not available, the state starts from 0.
void SkillManager::Play(std::string_view state, float secondsIntoState) {
  host::Animator* animator = Rig().Animator();
  if (!animator) return;
  float normalized = 0.f;
  if (secondsIntoState > 0.f && animator->controller()) {
    const host::AnimatorState* s = animator->controller()->FindState(state);
    if (s && s->clip && s->clip->length > 0.f) normalized = secondsIntoState / s->clip->length;
  }
  animator->Play(state, 0, normalized);
}

void SkillManager::CrossFade(std::string_view state, float seconds) {
  if (host::Animator* animator = Rig().Animator()) animator->CrossFadeInFixedTime(state, seconds);
}

void SkillManager::SetAnimatorSpeed(float speed) {
  if (host::Animator* animator = Rig().Animator()) animator->speed = speed;
}

host::Routine SkillManager::WaitForAnimation(float normalizedTime) {
  return util::ManualCoroutine::CoWait(Rig().AnimatorState(), normalizedTime, false);
}

// The ratio is the share of the gap closed per 1/60 s: 0.5 closes half of it in one such step and
// three quarters in two, while 0 leaves the body where it is.
void SkillManager::Chase(const glm::vec3& target, float ratio, float seconds, bool floored, bool horizontal) {
  const glm::vec3 pos = Rig().BodyPosition();
  // The blend composes over time ((1 - r)^(60 t) per step), so chasing over
  // the segment's own seconds reaches the same point at any frame rate.
  glm::vec3 v = util::Ease::FixedLerp(pos, target, ratio, seconds);
  // Matters only for free movement, since MoveX discards the height.
  if (floored) v.y = std::max(v.y, 0.f);
  if (horizontal)
    MoveX(v);
  else
    MoveXY(v);
}

// Adds to the present velocity, so momentum the body already has is kept.
void SkillManager::Push(const glm::vec3& velocityChange) {
  FighterRig& rig = Rig();
  rig.SetVelocity(rig.Velocity() + velocityChange);
}

// The ratio grows along the path, so the body lags behind early points and follows later ones more
// tightly. Four points over 0.4 s give three segments of 0.1 s with ratios 0, 0.25 and 0.5. The
// last point is never a target, and fewer than two points produce no movement.
host::Routine SkillManager::CoChasePath(std::vector<glm::vec3> points, float seconds, bool floored, bool horizontal) {
  const size_t count = points.size();
  for (size_t i = 0; i + 1 < count; ++i) {
    const glm::vec3 target = points[i];
    const float ratio = static_cast<float>(i) / static_cast<float>(count);
    host::Routine segment = Eased(seconds / static_cast<float>(count),
                                  [this, target, ratio, floored, horizontal](float, float dt) {
                                    Chase(target, ratio, dt, floored, horizontal);
                                  });
    co_yield std::move(segment);
  }
}

// Lives in the performance's frame: destroyed without having been dismissed
// means the routine was abandoned before its common end.
class SkillManager::AbandonGuard {
 public:
  // Keeps the number of its own performance. If a newer one has begun by the time this frame is
  // destroyed, the numbers differ and nothing is reset, so the old performance cannot take away
  // the new one's attack layers.
  AbandonGuard(SkillManager& manager, unsigned performance) : _manager(&manager), _performance(performance) {}
  AbandonGuard(const AbandonGuard&) = delete;
  AbandonGuard& operator=(const AbandonGuard&) = delete;
  ~AbandonGuard() {
    if (_manager && !_manager->_detached && _manager->_performance == _performance) _manager->RestAfterAbandon();
  }
  void Dismiss() { _manager = nullptr; }

 private:
  SkillManager* _manager;
  unsigned _performance;
};

// The master record is looked up again on each successful match, by animation name; a stroke that
// matches nothing returns null.
std::shared_ptr<SkillData> SkillManager::GetSkill(const std::vector<glm::vec3>& skillInputs, BoneType boneType) {
  std::shared_ptr<SkillData> chosen = _library.GetSkill(skillInputs, boneType);
  if (chosen) chosen->skillMaster = progression::MasterData::FindSkill(chosen->animationName);
  return chosen;
}

// Called from a destructor, so the rig and its animator object are checked before use.
void SkillManager::RestAfterAbandon() {
  if (!_character->rig || !Rig().AnimatorObject()) return;
  ResetAttackBone();
  Rig().BecomeDynamic();
  SetAnimatorSpeed(1.f);
  updateDirectionEnabled = true;
}

host::Routine SkillManager::CoPlaySkill(std::shared_ptr<SkillData> data, std::vector<glm::vec3> skillInputs,
                                        BoneType boneType) {
  // Common start: the stroke is placed at the limb it was drawn from.
  skillData = data;
  // Cleared before the early exits, so a performance that cannot start leaves no earlier path
  // behind.
  worldInputs.clear();
  const HumanBone bone = GetBone(boneType);
  if (bone == HumanBone::LastBone || !_character->rig) co_return;
  host::SceneObject* limb = Rig().BoneTarget(bone);
  if (!limb) co_return;
  const glm::vec3 limbPosition = limb->Position();
  // Stroke points are offsets from the limb: (1, 0, 0) with the limb at (2, 1, 0) becomes (3, 1,
  // 0).
  for (const glm::vec3& p : skillInputs) worldInputs.push_back(p + limbPosition);

  // Created after the early exits, when there is something to restore, and before the first yield,
  // where the routine can be abandoned.
  AbandonGuard abandoned(*this, ++_performance);
  Rig().RestartAnimator();
  SetAnimatorSpeed(1.f);
  CrossFade("Idle", 0.2f);
  updateDirectionEnabled = false;
  moveEnabled = true;
  // Copied once, so the stored facing holds even if the character's direction changes during the
  // skill.
  _forward = static_cast<float>(_character->direction);

  // Without a skill only the common start and end run.
  if (data) {
    host::Routine choreography = Choreography(data->animationName);
    co_yield std::move(choreography);
  }

  // Common end.
  abandoned.Dismiss();
  Arm();
  ResetAttackBone();
  updateDirectionEnabled = true;
}

// Keys are compared exactly with the skill's animation name; an unknown one logs a warning and
// returns an empty routine.
host::Routine SkillManager::Choreography(const std::string& key) {
  if (key == "走る") return CoRun();
  if (key == "バックジャンプ") return CoBackJump();
  if (key == "ためパンチ") return CoChargePunch();
  if (key == "ダブルパンチ") return CoDoublePunch();
  if (key == "連続パンチ") return CoRapidPunch();
  if (key == "ジャンプハイキック") return CoJumpHighKick();
  if (key == "逆ローリングキック") return CoReverseRollingKick();
  if (key == "アッパー") return CoUppercut();
  if (key == "ジャンプ地面パンチ") return CoJumpGroundPunch();
  if (key == "旋風脚") return CoWhirlwindKick();
  host::Log::Warning("[SkillManager.CoPlaySkill] no choreography for " + key);
  return host::Routine();
}

}  // namespace drawfight
