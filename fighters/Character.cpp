/*
 * Holds what player and enemy share: level set-up, the rig settings around skills and hits, and
 * the limits on the animated body. StartLevel comes first, since it makes the rig and then the
 * skill manager that the damage hooks use. OnBeginSKill stiffens the puppet and OnEndSkill relaxes
 * it; OnBeginDamage relaxes it too and drops the running skill, so a hit can cut in at any point.
 * ManualUpdate corrects the position and notices falls, while ManualFixedUpdate limits speed in
 * the physics step.
 */
#include "fighters/Character.h"

#include <cfloat>

#include "fighters/ActiveRagdollRig.h"
#include "fighters/FighterSpacing.h"
#include "fighters/GameRecords.h"
#include "fighters/Player.h"
#include "platform/log.h"
#include "util/Ease.h"
#include "util/ResourcesUtil.h"

namespace drawfight {

// The models a fighter loads in StartLevel carry an active ragdoll: a rig
// factory asked before that (the level's, with no model yet under the
// fighter) finds nothing, so the loaded model is adapted here.
FighterRigFactory Character::defaultRigFactory = ActiveRagdollRig::Factory();

namespace {

// Only the exact text "Auto" turns this off; any other value, an empty one included, counts as
// manual.
bool IsManualPhysics(const Data& data) { return data.user.physicsVersion != "Auto"; }

glm::quat FacingRotation(int direction) {
  return glm::angleAxis(glm::radians(direction > 0 ? 90.f : 270.f), glm::vec3(0, 1, 0));
}

}  // namespace

Character::Character() = default;
Character::~Character() {
  // The slots die after this body; whatever they abandon must not touch the
  // body that is being taken down with the fighter.
  _destroying = true;
  if (skill) skill->Detach();
}

host::SceneObject* Character::LoadModel(const std::string& path) {
  host::SceneObject* model = util::ResourcesUtil::Instantiate(path, &Object());
  if (!model) host::Log::Error("[Character.StartLevel] no model " + path);
  return model;
}

void Character::StartLevel(Data& data, float startHp, float attack, bool player) {
  isPlayer = player;
  hp = maxHp = startHp;

  // A rig handed over beforehand is kept, and the factory is not asked.
  if (!rig && defaultRigFactory) rig = defaultRigFactory(Object());
  if (!rig) {
    host::Log::Error("[Character.StartLevel] " + Object().Name() + " has no active ragdoll");
    // Leaving here means that `skill` stays null, so code after StartLevel has to test the rig
    // before using either.
    return;
  }
  rig->Initialize(data.user);
  // Read before the fight changes any material; OnBeginSKill puts these names back.
  humanoidMaterials = rig->RendererMaterials();
  rig->ConfigureBody(kSkillAnimator, kSkillCharacterMaterial);
  humanoidKilledMaterial = kKilledMaterial;

  if (util::ResourcesUtil::Exists(kCharacterUi)) {
    if (host::SceneObject* hud = util::ResourcesUtil::Instantiate(kCharacterUi, &Object())) {
      ui = hud;
      if (hooks.setUi) hooks.setUi(data, *this, *hud);
    }
  } else {
    host::Log::Error(std::string("[Character.StartLevel] no ") + kCharacterUi);
  }

  skill = std::make_unique<SkillManager>(*this);
  skill->defaultAttack = attack;
  skill->ResetAttackBone();

  for (size_t i = 0; i < rig->Trails().size(); ++i) rig->SetTrailEmitting(i, false);
}

void Character::CrossFade(std::string_view state, float seconds) {
  if (rig)
    if (host::Animator* animator = rig->Animator()) animator->CrossFadeInFixedTime(state, seconds);
}

void Character::SetHpBarVisible(bool visible) {
  if (ui && hooks.setHpVisible) hooks.setHpVisible(*ui, visible);
}

void Character::OnBeginSKill(Data& data, const SkillData& skillData) {
  // Raised before the rig test and before any setting changes, so that the scope of an older skill
  // sees that its turn is over and leaves the drive alone.
  ++_skillTurn;
  if (!rig) return;
  if (IsManualPhysics(data)) {
    rig->SetRotationForce(FLT_MAX);
    rig->SetSolverIterations(16);
  } else {
    rig->SetRotationForce(1000.f);
  }
  for (size_t i = 0; i < rig->Trails().size(); ++i) rig->SetTrailEmitting(i, false);
  for (auto& effect : damageEffects)
    if (effect && effect->ActiveSelf()) effect->SetActive(false);
  // Restores the look even when a damage flash was cut off halfway.
  rig->SetRendererMaterials(humanoidMaterials);
  SwitchTrails(data, skillData);
}

void Character::SwitchTrails(Data& data, const SkillData& skillData) {
  const int version = data.user.effectVersion;
  // Other versions show no trails at all, since OnBeginSKill has just switched them off.
  if (version < 1 || version > 3) return;
  const BoneType type = skillData.boneType;
  const bool hands = type == BoneType::LeftHand || type == BoneType::RightHand || type == BoneType::LeftHand_RightHand;
  const bool feet = type == BoneType::LeftFoot || type == BoneType::RightFoot || type == BoneType::LeftFoot_RightFoot;
  if (!hands && !feet) return;
  const auto& trails = rig->Trails();
  for (size_t i = 0; i < trails.size(); ++i) {
    const std::string& name = trails[i].name;
    // Limbs light up in pairs: a LeftHand skill turns on both hand trails and turns off the rest,
    // the feet included.
    const bool on = hands ? (name == "Hand_L_Trail" || name == "Hand_R_Trail")
                          : (name == "Foot_L_Trail" || name == "Foot_R_Trail");
    rig->SetTrailEmitting(i, on);
    // A hit hid every trail's object; the striking limb's trail shows again.
    if (on) rig->SetTrailVisible(i, true);
  }
}

void Character::OnEndSkill(Data& data) {
  if (!rig) return;
  if (IsManualPhysics(data)) rig->SetSolverIterations(8);
  rig->SetRotationForce(200.f);
}

void Character::OnBeginDamage(Data& data) {
  if (!rig) return;
  rig->BecomeDynamic();
  skill->attackCount = 0.f;
  skill->updateDirectionEnabled = true;
  skill->ResetAttackBone();
  rig->SetRotationForce(200.f);
  if (IsManualPhysics(data)) rig->SetSolverIterations(8);
  // The dropped skill gets no chance to put the playing speed back itself.
  if (host::Animator* animator = rig->Animator()) animator->speed = 1.f;
  rig->SetLinePoints({});
  for (size_t i = 0; i < rig->Trails().size(); ++i) rig->SetTrailVisible(i, false);
  // Dropping the routine destroys its frame, which can run OnEndSkill. That sets the same force
  // and iterations as above, so the puppet stays relaxed.
  coSkill.reset();
}

void Character::OnEndDamage(Data& data) {
  if (!rig) return;
  rig->SetRotationForce(200.f);
  if (IsManualPhysics(data)) rig->SetSolverIterations(8);
}

void Character::ManualFixedUpdate(Data&) {
  if (!rig || !rig->AnimatorObject() || rig->IsKinematic()) return;
  const glm::vec3 v = rig->Velocity();
  const float speed = glm::length(v);
  // Scales the whole vector, so the direction is kept: at a limit of 5, (6, 8, 0) with speed 10
  // becomes (3, 4, 0). A resting body never reaches the division.
  if (speed > maxVelocity) rig->SetVelocity(v * (maxVelocity / speed));
  FighterSpacing::StopSlideAtOpponent(*this);
}

void Character::ManualUpdate(Data& data) {
  host::SceneObject* body = AnimatorObject();
  if (!body) return;
  glm::vec3 p = body->Position();
  if (p.z != 0.f) {
    p.z = 0.f;
    rig->PlaceBody(p);
  }
  // Written as a negation, so a height that is not a number also counts as still on the stage.
  if (!(p.y < kFallHeight)) return;

  Player* player = data.level.player.Get();
  // With the player already at no hp, the player is marked killed, and the enemy's own flag is
  // left as it was.
  if (!isPlayer && player && player->hp <= 0.f) {
    // The player lost first: the fall of the enemy does not turn it round.
    player->killed = true;
    CrossFade("Falling", 0.4f);
    hp = 0.f;
    return;
  }
  CrossFade("Falling", 0.4f);
  hp = 0.f;
  killed = true;
}

void Character::SetDirection(int newDirection) {
  direction = newDirection;
  if (host::Animator* animator = rig ? rig->Animator() : nullptr) animator->mirror = newDirection < 0;
}

BoneType Character::FacingLimb(BoneType limb) const {
  return direction < 0 ? MirroredLimb(limb) : limb;
}

// The recorded direction and the mirroring change at once, even when the visible turn takes many
// frames.
void Character::TurnTowards(int newDirection, bool snap, float ratio) {
  SetDirection(newDirection);
  host::SceneObject* body = AnimatorObject();
  if (!body) return;
  const glm::quat target = FacingRotation(newDirection);
  rig->SetBodyRotation(snap ? target : util::Ease::FixedLerp(body->Rotation(), target, ratio));
}

void ClearLine(Character& character) {
  if (character.rig) character.rig->SetLinePoints({});
}

}  // namespace drawfight
