// The ten skills' own parts of a performance, between the common start and
// end of SkillManager::CoPlaySkill. Each one picks its attack bones, plays its
// animation, moves the animated body along the stroke placed at the limb
// (`worldInputs`) and arms the hit budget at its own moments.
//
// Path phases divide a fixed time by the number of resampled points, so a
// skill takes about the same time whatever the stroke's length; the rolling
// kick and the whirlwind kick give each point a fixed time instead. Every
// wait and segment runs on the performance's clock (SkillTimeline), so a
// skill moves the same in slow motion as at normal speed.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "fighters/Character.h"
#include "fighters/FighterRig.h"
#include "fighters/FighterSpacing.h"
#include "fighters/SkillManager.h"
#include "stroke/LineUtil.h"
#include "util/Ease.h"

namespace drawfight {

using host::HumanBone;

namespace {

constexpr float kSpacing = 0.25f;  // resampling of most paths, world units

const std::vector<HumanBone> kHands{HumanBone::LeftHand, HumanBone::RightHand};
const std::vector<HumanBone> kFeet{HumanBone::LeftFoot, HumanBone::RightFoot};
const std::vector<HumanBone> kArms{HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand,
                                   HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand};
const std::vector<HumanBone> kLegs{HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot,
                                   HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot};

std::vector<HumanBone> Join(std::vector<HumanBone> a, const std::vector<HumanBone>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

float Ratio(size_t i, size_t count) { return static_cast<float>(i) / static_cast<float>(count); }

glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

}  // namespace

// "走る": run forward along the forward-going part of the stroke; no attack.
host::Routine SkillManager::CoRun() {
  Rig().BecomeDynamic();
  Play("走る");
  host::Routine settle = Wait(0.05f);
  co_yield std::move(settle);

  const std::vector<glm::vec3> r = LineUtil::Resample(worldInputs, kSpacing);
  const float f = Forward();
  std::vector<glm::vec3> path;
  for (size_t i = 0; i + 1 < r.size(); ++i)
    if (r[i].x * f < r[i + 1].x * f) path.push_back(r[i]);

  const size_t count = path.size();
  for (size_t i = 0; i + 1 < count; ++i) {
    const float seconds = 0.4f / static_cast<float>(count);
    if (i == 0) {
      const glm::vec3 to = path[1];
      host::Routine start = Eased(seconds, [this, to](float e, float) {
        const glm::vec3 pos = Rig().BodyPosition();
        MoveX(pos + (to - pos) * e);
      });
      co_yield std::move(start);
    } else {
      const glm::vec3 from = path[i];
      const glm::vec3 to = path[i + 1];
      host::Routine segment = Linear(seconds, [this, from, to](float t, float) { MoveX(from + (to - from) * t); });
      co_yield std::move(segment);
    }
  }

  Push({f * 5.f, 0, 0});
  CrossFade("Idle", 0.2f);
}

// "バックジャンプ": jump backwards along the stroke, feet attacking.
host::Routine SkillManager::CoBackJump() {
  Rig().BecomeDynamic();
  Play("バックジャンプ");
  Arm();
  SetAttackBone(kFeet);

  const std::vector<glm::vec3> path = LineUtil::Resample(worldInputs, kSpacing);
  const size_t count = path.size();
  const float stepTime = count > 0 ? 0.5f / static_cast<float>(count) : 0.f;
  for (size_t i = 0; i + 1 < count; ++i) {
    const glm::vec3 target = path[i];
    const float ratio = Ratio(i, count);
    host::Routine step =
        Linear(stepTime, [this, target, ratio](float, float dt) { Chase(target, ratio, dt, true, false); });
    co_yield std::move(step);
  }

  // The push follows the drawn direction, not the facing.
  if (!path.empty()) Push({path.back().x - path.front().x > 0 ? 5.f : -5.f, 0, 0});
  CrossFade("Idle", 0.2f);
}

// "ためパンチ": wind up, then thrust along the part of the stroke ahead of its start.
host::Routine SkillManager::CoChargePunch() {
  SetAttackBone(kHands);
  Rig().BecomeDynamic();
  Play("ためパンチ");
  host::Routine windUp = Wait(0.5833333f);
  co_yield std::move(windUp);

  Rig().SetKinematic(true);
  Arm();
  const float f = Forward();
  const glm::vec3 offset(f * -0.5f, -0.8f, 0);
  const std::vector<glm::vec3> r = LineUtil::Resample(worldInputs, kSpacing);
  std::vector<glm::vec3> path;
  for (size_t i = 0; i + 1 < r.size(); ++i)
    if (r[i].x * f > r[0].x * f && r[i].x * f < r[i + 1].x * f) path.push_back(r[i] + offset);

  host::Routine thrust = CoChasePath(path, 0.4f, true, false);
  co_yield std::move(thrust);

  Rig().BecomeDynamic();
  Push({f * 2.5f, 0, 0});
  host::Routine finish = WaitForAnimation();
  co_yield std::move(finish);
  CrossFade("Idle", 0.2f);
}

// "ダブルパンチ" (enemies only): two punches while sliding along the stroke.
host::Routine SkillManager::CoDoublePunch() {
  SetAttackBone(kArms);
  Rig().BecomeDynamic();
  Play("ダブルパンチ");
  const std::vector<glm::vec3> path = LineUtil::Resample(worldInputs, kSpacing);
  host::Routine windUp = Wait(0.1f);
  co_yield std::move(windUp);

  Arm();
  host::Routine slide = CoChasePath(path, 0.7f, true, true);
  co_yield std::move(slide);
  CrossFade("Idle", 0.2f);
}

// "連続パンチ": advance to 2 units short of the stroke's end, two jabs, a push.
host::Routine SkillManager::CoRapidPunch() {
  SetAttackBone(kArms);
  Rig().SetKinematic(true);
  Play("連続パンチ");

  const float f = Forward();
  const std::vector<glm::vec3> r = LineUtil::Resample(worldInputs, kSpacing);
  std::vector<glm::vec3> path;
  for (size_t i = 0; i + 1 < r.size(); ++i)
    if (r[0].x * f < r[i].x * f && r[i].x * f < r[i + 1].x * f) path.push_back(r[i] + glm::vec3(0, -1, 0));
  Arm();

  const size_t count = path.size();
  for (size_t i = 0; i + 1 < count && std::fabs(path.back().x - path[i].x) >= 2.f; ++i) {
    const glm::vec3 target = path[i];
    const float ratio = Ratio(i, count);
    host::Routine advance = Eased(0.3f / static_cast<float>(count),
                                  [this, target, ratio](float, float dt) { Chase(target, ratio, dt, false, false); });
    co_yield std::move(advance);
  }
  host::Routine pause = Wait(0.15f);
  co_yield std::move(pause);

  for (int jab = 0; jab < 2; ++jab) {
    if (jab == 1) {
      host::Routine between = Wait(0.15f);
      co_yield std::move(between);
      Arm();
    }
    const glm::vec3 target = Rig().AnimatorObject()->Position() + glm::vec3(f * 0.5f, 0, 0);
    host::Routine punch = Linear(0.15f, [this, target](float, float dt) { Chase(target, 0.4f, dt, false, false); });
    co_yield std::move(punch);
  }
  host::Routine recover = Wait(0.1f);
  co_yield std::move(recover);

  Arm();
  Rig().BecomeDynamic();
  Push({f * 5.f, 0, 0});
  host::Routine finish = WaitForAnimation(0.9f);
  co_yield std::move(finish);
  CrossFade("Idle", 0.2f);
}

// "ジャンプハイキック": a rising kick along the stroke, legs attacking.
host::Routine SkillManager::CoJumpHighKick() {
  SetAttackBone(kLegs);
  Play("ジャンプハイキック", 0.16666667f);
  Rig().BecomeDynamic();
  host::Routine takeOff = Wait(0.16666667f);
  co_yield std::move(takeOff);

  Arm();
  Rig().SetKinematic(true);
  const float f = Forward();
  const glm::vec3 a(f * -0.5f, -0.2f, 0);
  const glm::vec3 b(f * -1.7f, -1.f, 0);
  const std::vector<glm::vec3> path = LineUtil::Resample(worldInputs, kSpacing);
  const size_t count = path.size();
  for (size_t i = 0; i + 1 < count; ++i) {
    const float ratio = Ratio(i, count);
    const glm::vec3 target = path[i] + a + (b - a) * Clamp01(ratio);
    host::Routine step = Linear(0.5f / static_cast<float>(count),
                                [this, target, ratio](float, float dt) { Chase(target, ratio, dt, true, false); });
    co_yield std::move(step);
  }

  Rig().BecomeDynamic();
  Push({f * 5.f, 0, 0});
  Arm();
  host::Routine follow = Wait(0.2f);
  co_yield std::move(follow);

  updateDirectionEnabled = true;
  host::Routine finish = WaitForAnimation();
  co_yield std::move(finish);
  // The kick's clip ends in the air: settle back into the stance (the
  // controller has no exit transitions of its own).
  CrossFade("Idle", 0.2f);
}

// "逆ローリングキック": a roll over the arch of the stroke, every limb attacking.
host::Routine SkillManager::CoReverseRollingKick() {
  SetAttackBone(Join(kArms, kLegs));
  const std::vector<glm::vec3> path = LineUtil::Resample(worldInputs, kSpacing);
  const size_t count = path.size();
  // With fewer than two points there is no path to stretch the roll over:
  // the animation keeps its own speed and the body does not follow.
  const bool followsPath = count >= 2;
  Play("Garro_RPG_Fighter_Combo06_1");
  if (followsPath) SetAnimatorSpeed(0.33333334f / (static_cast<float>(count) * 0.02f));
  Rig().BecomeDynamic();
  host::Routine windUp = Wait(0.33333334f);
  co_yield std::move(windUp);

  Rig().SetKinematic(true);
  Arm();
  const glm::vec3 a(0, -0.2f, 0);
  const glm::vec3 b(0, -1.f, 0);
  float rearm = 0.f;
  for (size_t i = 0; followsPath && i < count; ++i) {
    const glm::vec3 target = path[i] + a + (b - a) * Clamp01(Ratio(i, count));
    host::Routine segment = Eased(0.02f, [this, target](float e, float dt) { Chase(target, e, dt, false, false); });
    co_yield std::move(segment);
    // The counter grows by the point's own time, so the budget is re-armed
    // every 0.4 s of the roll whatever the frame rate.
    if (rearm < 0.4f) {
      rearm += 0.02f;
      if (rearm > 0.4f) {
        rearm = 0.f;
        Arm();
      }
    }
  }

  Rig().BecomeDynamic();
  Push({Forward() * 5.f, 0, 0});
  Arm();
  host::Routine landing = Wait(0.4f);
  co_yield std::move(landing);

  Close();
  host::Routine finish = WaitForAnimation();
  co_yield std::move(finish);
  SetAnimatorSpeed(1.f);
  CrossFade("Idle", 0.2f);
}

// "アッパー": an uppercut up the stroke with a double budget.
host::Routine SkillManager::CoUppercut() {
  SetAttackBone(kHands);
  Rig().BecomeDynamic();
  host::Routine stance = Wait(0.16666667f);
  co_yield std::move(stance);

  attackCount = defaultAttack * 2.f;
  CrossFade("アッパー", 0.1f);
  const std::vector<glm::vec3> path = LineUtil::Resample(worldInputs, kSpacing);
  Rig().SetKinematic(true);
  host::Routine rise = CoChasePath(path, 0.41666666f, true, false);
  co_yield std::move(rise);

  Close();
  Rig().BecomeDynamic();
  host::Routine finish = WaitForAnimation();
  co_yield std::move(finish);
  SetAnimatorSpeed(1.f);
  CrossFade("Idle", 0.2f);
}

// "ジャンプ地面パンチ": rise to the stroke's peak, hang, and punch down into the ground.
host::Routine SkillManager::CoJumpGroundPunch() {
  SetAttackBone(Join(kHands, kFeet));
  const std::vector<glm::vec3> path = LineUtil::Resample(worldInputs, kSpacing);
  Play("ジャンプ地面パンチ");
  Rig().BecomeDynamic();
  host::Routine crouch = Wait(0.21666667f);
  co_yield std::move(crouch);

  Rig().SetKinematic(true);
  // Rise: every point higher than all before it (and above 0); fall: from the
  // peak, every point lower than all before it, then five points on the
  // ground below its end. A path of fewer than two points has neither.
  std::vector<glm::vec3> rise;
  std::vector<glm::vec3> fall;
  if (path.size() >= 2) {
    float bar = 0.f;
    size_t peak = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i)
      if (path[i].y > bar) {
        bar = path[i].y;
        rise.push_back(path[i]);
        peak = i;
      }
    bar = FLT_MAX;
    for (size_t i = peak; i + 1 < path.size(); ++i)
      if (path[i].y < bar) {
        bar = path[i].y;
        fall.push_back(path[i]);
      }
    const glm::vec3 landing(fall.back().x, 0.f, fall.back().z);
    for (int k = 0; k < 5; ++k) fall.push_back(landing);
  }

  host::Routine up = CoChasePath(rise, 0.36666667f, true, false);
  co_yield std::move(up);

  SetAnimatorSpeed(0.2f);
  host::Routine hang = Wait(0.2f);
  co_yield std::move(hang);
  SetAnimatorSpeed(1.f);
  Arm();

  const size_t count = fall.size();
  for (size_t i = 0; i + 1 < count; ++i) {
    const glm::vec3 target = fall[i] + glm::vec3(0, -0.5f, 0);
    const float ratio = Ratio(i, count);
    host::Routine down = Eased(0.18333334f / static_cast<float>(count),
                               [this, target, ratio](float, float dt) { Chase(target, ratio, dt, true, false); });
    co_yield std::move(down);
    if (i % 10 == 0) Arm();
  }

  Rig().BecomeDynamic();
  host::Routine finish = WaitForAnimation();
  co_yield std::move(finish);
  SetAnimatorSpeed(1.f);
  if (!_character->killed) CrossFade("Idle", 0.2f);
}

// "旋風脚": spin along the stroke, resampled coarsely, hands and legs attacking.
host::Routine SkillManager::CoWhirlwindKick() {
  SetAttackBone(Join(kHands, kLegs));
  SetAnimatorSpeed(1.f);
  CrossFade("旋風脚", 0.2f);
  Rig().SetKinematic(true);
  moveEnabled = true;
  Arm();
  auto spin = std::make_shared<float>(0.f);
  const std::vector<glm::vec3> path = LineUtil::Resample(worldInputs, 0.5f);
  const size_t count = path.size();
  for (size_t i = 0; i < count; ++i) {
    if (i == count / 2) Arm();
    const glm::vec3 target = path[i];
    host::Routine segment = Linear(0.05f, [this, target, spin](float t, float dt) {
      *spin += dt;
      const glm::vec3 from = Rig().BodyPosition();
      const glm::vec3 v = FighterSpacing::StopAtOpponent(*_character, from, util::Ease::FixedLerp(from, target, t, dt));
      // The body stays on the path even after the ground stopped the
      // movement; the short downward probe is what finds the ground.
      Rig().PlaceBody(v);
      MoveXY(v - glm::vec3(0, 0.5f, 0));
      Rig().SetBodyRotation(Yaw(*spin * 1800.f));
    });
    co_yield std::move(segment);
  }

  Rig().BecomeDynamic();
  Arm();
  Push({Forward() * 5.f, 0, 0});
  host::Routine unwind = Linear(0.2f, [this, spin](float, float dt) {
    *spin += dt;
    Rig().SetBodyRotation(Yaw(*spin * 1800.f));
  });
  co_yield std::move(unwind);

  Close();
  Rig().SetBodyRotation(glm::quat(1, 0, 0, 0));
  SetAnimatorSpeed(1.f);
  CrossFade("Idle", 0.2f);
}

}  // namespace drawfight
