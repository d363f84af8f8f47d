/*
 * Takes a struck fighter through its reactions as coroutines: each one changes the rig, yields a
 * wait and carries on when resumed. The damage motion works on pose and velocity, the flash on
 * materials. The knock-out first drops the character's handles to both, since a late return to
 * "Idle" or to the normal materials would undo it. All three end at once when the character has no
 * rig.
 */
#include "fighters/SkillCharacterUtil.h"

#include "fighters/Character.h"
#include "util/ManualCoroutine.h"
#include "util/TimeUtil.h"

namespace drawfight {

host::Routine SkillCharacterUtil::CoDamageMotion(Character& character, AttackData attack) {
  if (!character.rig) co_return;
  FighterRig& rig = *character.rig;
  // Backwards relative to the facing: with direction 1 the x velocity is -5.
  const float away = -static_cast<float>(character.direction) * 5.f;
  rig.RestartAnimator();
  rig.SetCapsuleHeight(Character::kStandingHeight);

  util::TimeUtil::SetTimeScale(kHitStopTimeScale);
  // Counted in real time, because 0.1 s of game time at scale 0.1 would last a whole second.
  host::Routine hitStop = util::ManualCoroutine::CoWait(kHitStopSeconds, true);
  co_yield std::move(hitStop);

  const std::string reaction = attack.skill ? attack.skill->damageAnimation : std::string();
  if (reaction != "ダメージ1" && reaction != "ダメージ2") co_return;

  character.CrossFade(reaction, 0.1f);
  rig.SetAllBodyVelocities({away, 3.f, 0.f});
  if (reaction == "ダメージ2") rig.SetCapsuleHeight(Character::kLyingHeight);
  host::Routine reacting = util::ManualCoroutine::CoWait(rig.AnimatorState(), 0.8f, false);
  co_yield std::move(reacting);
  if (reaction == "ダメージ2") {
    co_yield 0.5f;
    rig.SetCapsuleHeight(Character::kStandingHeight);
  }
  character.CrossFade("Idle", 0.2f);
}

host::Routine SkillCharacterUtil::CoDamageMaterial(Character& character) {
  if (!character.rig) co_return;
  character.rig->ReplaceAllMaterials(character.humanoidKilledMaterial);
  co_yield 0.5f;
  for (auto& effect : character.damageEffects)
    if (effect && effect->ActiveSelf()) effect->SetActive(false);
  character.rig->SetRendererMaterials(character.humanoidMaterials);
}

host::Routine SkillCharacterUtil::CoKilled(Character& character) {
  character.coDamageMotion.reset();
  character.coDamageMaterial.reset();
  if (!character.rig) co_return;
  FighterRig& rig = *character.rig;
  if (host::Animator* animator = rig.Animator()) {
    animator->Play("Garro_RPG_Fighter_Hit_Knockdown_edit", 0, 0.f);
    animator->speed = 0.5f;
  }
  rig.SetKinematic(false);
  rig.SetVelocity({-static_cast<float>(character.direction) * 5.f, 5.f, 0.f});
  rig.PlaceBody(rig.BodyPosition() + glm::vec3(0, 0.5f, 0));
  rig.ReplaceAllMaterials(character.humanoidKilledMaterial);
  co_yield 1.f;
  // The body must stop holding itself upright before it can go limp.
  rig.SetRotationSpring(0.f);
  rig.SetFollowEnabled(false);
  co_yield 1.f;
}

}  // namespace drawfight
