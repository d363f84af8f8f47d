/*
 * Runs the player's side of a fight: level set-up, turning a drawn stroke into a skill, and hits
 * in both directions. SetSkillWorldInput stores the stroke, then CoPlaySkill matches it to a skill
 * and performs it. Contacts reported by the rig only append AttackData records to the level's two
 * lists; HP changes separately in CoDamage, and Attack spends the skill's budget. StartLevel has
 * to come first, because it loads the rig and installs the contact handlers.
 */
#include "fighters/Player.h"

#include <algorithm>

#include "fighters/Enemy.h"
#include "fighters/GameRecords.h"
#include "fighters/SkillCharacterUtil.h"
#include "engine/core/context.h"
#include "platform/log.h"
#include "progression/master_data.h"
#include "util/ResourcesUtil.h"

namespace drawfight {

namespace {

constexpr const char* kPlayerSkillUis = "Players/PlayerSkillUis";
constexpr const char* kPlayerLine = "Players/Player_LineRenderer";

// With playerGrowth at 1 the row of the user's HP level counts; otherwise the table's first row
// serves whatever the level. Without a row the result is 0.
float PlayerMaxHp(const progression::UserData& user) {
  const progression::PlayerHpMaster* row = nullptr;
  if (user.playerGrowth == 1)
    row = progression::MasterData::GetPlayerHp(user.playerHpLevel);
  else if (!progression::MasterData::playerHps.empty())
    row = &progression::MasterData::playerHps.front();
  return row ? row->value : 0.f;
}

// Compares object identity, so an object under the fighter that is not itself a jointed bone does
// not count.
bool IsJointOf(const Character& fighter, const host::SceneObject& object) {
  if (!fighter.rig) return false;
  const auto& joints = fighter.rig->Joints();
  return std::any_of(joints.begin(), joints.end(), [&](const RigJoint& j) { return j.object.Get() == &object; });
}

}  // namespace

void Player::Register(host::ComponentRegistry& registry) {
  registry.Register<Player>("Player").Field("debugSkillNames", &Player::debugSkillNames);
}

void Player::StartLevel(Data& data) {
  // A fighter handed a rig before the level (tests, previews) brings its own body.
  const std::string model = data.user.modelName.empty() ? "Player_Garro" : data.user.modelName;
  if (!rig) LoadModel("Players/" + model);
  Character::StartLevel(data, PlayerMaxHp(data.user), kAttack, true);
  SetDirection(1);
  // Loading may have left no rig; the skill set-up, contact handlers and HUD below are then
  // skipped.
  if (!rig) return;
  skill->SetSkillNames(&data.user.skillNames);

  // The handlers run on later contacts and hold plain pointers to this player and the data, so
  // both must outlive them.
  Data* d = &data;
  rig->SetContactHandlers(
      [this, d](host::SceneObject& mine, host::SceneObject& other) { OnPuppetCollisionEnter(*d, mine, other); },
      [this, d](host::SceneObject& mine, host::SceneObject& other) { OnBodyContactEnter(*d, mine, other); });

  if (util::ResourcesUtil::Exists(kPlayerSkillUis))
    skillUis = util::ResourcesUtil::Instantiate(kPlayerSkillUis, &Object());
  else
    host::Log::Error(std::string("[Player.StartLevel] no ") + kPlayerSkillUis);
  rig->SetLineMaterial(kPlayerLine);
}

void Player::ManualLateUpdate(Data& data) {
  if (!rig || !rig->Animator()) return;
  if (skill->updateDirectionEnabled) UpdateDirection(data, 0.4f);
}

void Player::UpdateDirection(Data& data, float ratio) {
  host::SceneObject* body = AnimatorObject();
  Enemy* enemy = data.level.enemy.Get();
  if (!body || !enemy || !enemy->rig) return;
  // Exactly level counts as not left, so the player then faces -x.
  const bool leftOfEnemy = body->Position().x < enemy->rig->BodyPosition().x;
  TurnTowards(leftOfEnemy ? 1 : -1, ratio >= 1.f, 0.4f);
}

void Player::ClearLevel() {
  if (skillUis) skillUis->SetActive(false);
  SetHpBarVisible(false);
}

void Player::FailLevel() { ClearLevel(); }

// Keeps the stroke in three forms: as drawn for matching, mirrored by the facing for performing,
// and offset by the limb's position in the world. Facing -x with the bone at x = 2, a point at x =
// 0.5 becomes -0.5 and then 1.5.
void Player::SetSkillWorldInput(const SkillTrigger& skillTrigger) {
  skillInputs.clear();
  skillWorldInputs.clear();
  // A trigger names the limb of a fighter facing +x (see FacingLimb).
  host::SceneObject* bone = rig ? rig->BoneTarget(SkillManager::GetBone(FacingLimb(skillTrigger.boneType))) : nullptr;
  skillSearchInputs = skillTrigger.skillSearchInputs;
  for (const glm::vec3& p : skillTrigger.skillSearchInputs)
    skillInputs.push_back({p.x * static_cast<float>(direction), p.y, p.z});
  // Without a bone the world points stay empty, while the other two forms are already filled.
  if (!bone) return;
  const glm::vec3 origin = bone->Position();
  for (const glm::vec3& p : skillInputs) skillWorldInputs.push_back(p + origin);
}

// In editor mode the debug names are played one per call. Past the end of the list, or at an empty
// name, the index no longer advances and the drawn stroke decides.
host::Routine Player::CoPlaySkill(Data& data) {
  std::shared_ptr<SkillData> chosen;
  if (data.game.editorMode && debugSkillNameIndex >= 0 &&
      debugSkillNameIndex < static_cast<int>(debugSkillNames.size()) &&
      !debugSkillNames[static_cast<size_t>(debugSkillNameIndex)].empty()) {
    chosen = skill->GetSkill(debugSkillNames[static_cast<size_t>(debugSkillNameIndex)]);
    ++debugSkillNameIndex;
  } else {
    chosen = skill->GetSkill(skillSearchInputs, data.level.justPointerDownBoneType);
  }
  // Only skills with a master row are the player's ("ダブルパンチ" has none).
  const progression::SkillMaster* master =
      chosen ? progression::MasterData::FindSkill(chosen->animationName) : nullptr;
  // Leaves before any state changes, so an unmatched stroke neither counts as a skill nor
  // interrupts a hit reaction.
  if (!chosen || !master) co_return;

  ++skillCount;
  // Clears the three damage slots so that a hit reaction does not go on beneath the skill, then
  // restores the standing capsule whatever height it had.
  coDamege.reset();
  coDamageMotion.reset();
  coDamageMaterial.reset();
  rig->SetCapsuleHeight(kStandingHeight);
  if (hooks.showSkill) hooks.showSkill(data, *master);

  host::Routine perform = CoPlaySkill(data, chosen);
  co_yield std::move(perform);
  rig->SetLinePoints({});

  // skillCount already includes this skill: with a preview count of 3, previews follow the first
  // and second skills but not the third. The level's list holds the preview, so this routine does
  // not wait for it.
  if (data.user.level == 1 && skillCount < data.user.level1SkillPreviewCount && hooks.startSkillPreview)
    data.level.coroutines.push_back(util::StartRoutine(hooks.startSkillPreview(data)));
}

host::Routine Player::CoPlaySkill(Data& data, std::shared_ptr<SkillData> skillData) {
  // Copied before the first suspension, because a new press during the skill can change the
  // level's value.
  const BoneType boneType = data.level.justPointerDownBoneType;
  // Development aid: keep every stroke as a demonstration. Only in editor
  // mode, and as a copy: the live stroke list is rewritten by the next press.
  if (data.game.editorMode && data.game.debug)
    recordedStrokes.push_back(SkillTrigger{skillData->animationName, skillSearchInputs, boneType});
  UpdateDirection(data, 1.f);
  OnBeginSKill(data, *skillData);
  // Lives in the coroutine frame, so it is destroyed when the skill ends and also when the routine
  // is dropped midway.
  EndSkillScope relax(*this, data);
  host::Routine perform = skill->CoPlaySkill(skillData, skillInputs, boneType);
  co_yield std::move(perform);
}

// Plays a demonstration by name from its trigger, without touching the stored search stroke, the
// skill count or the damage slots. The points are mirrored by the facing as for a drawn stroke.
host::Routine Player::CoPlaySkillPreview(Data& data, SkillTrigger skillTrigger) {
  std::shared_ptr<SkillData> skillData = skill->GetSkill(skillTrigger.animationName);
  if (!skillData) co_return;
  skillInputs.clear();
  for (const glm::vec3& p : skillTrigger.skillSearchInputs)
    skillInputs.push_back({p.x * static_cast<float>(direction), p.y, p.z});
  {
    OnBeginSKill(data, *skillData);
    EndSkillScope relax(*this, data);
    host::Routine perform = skill->CoPlaySkill(skillData, skillInputs, FacingLimb(skillTrigger.boneType));
    co_yield std::move(perform);
  }
  rig->SetLinePoints({});
}

void Player::Attack(Data&, Enemy* enemy) {
  // A hit on an enemy that has no HP left costs nothing from the budget.
  if (enemy && enemy->hp > 0.f) skill->attackCount -= 1.f;
}

// HP decides the branch after the subtraction: 10 HP less 4 leaves 6 and plays the reactions,
// while 10 less 10 gives 0 and starts the knock-out.
host::Routine Player::CoDamage(Data& data, AttackData attack) {
  OnBeginDamage(data);
  hp -= attack.damage;
  if (hp > 0.f) {
    std::vector<host::Routine> reactions;
    reactions.push_back(SkillCharacterUtil::CoDamageMotion(*this, attack));
    reactions.push_back(SkillCharacterUtil::CoDamageMaterial(*this));
    co_yield std::move(reactions);
    // The damage state ends only after a further random pause of up to 3 seconds.
    const float rest = host::HostContext::Current().random.Range(0.f, 3.f);
    co_yield rest;
    OnEndDamage(data);
  } else {
    host::Routine knockOut = SkillCharacterUtil::CoKilled(*this);
    co_yield std::move(knockOut);
    // Set only once the knock-out has played, so until then hp is 0 or less while killed is still
    // false.
    killed = true;
    OnEndDamage(data);
  }
}

// Picks its row as PlayerMaxHp does, by the attack level; without a row a hit deals 0.
float Player::PlayerDamage(const Data& data) const {
  const progression::PlayerAttackMaster* row = nullptr;
  if (data.user.playerGrowth == 1)
    row = progression::MasterData::GetPlayerAttack(data.user.playerAttackLevel);
  else if (!progression::MasterData::playerAttacks.empty())
    row = &progression::MasterData::playerAttacks.front();
  return row ? row->value : 0.f;
}

// Records a hit by the player. The layers admit only an attacking player bone against an enemy
// puppet bone, and the budget must be above 0. It is checked but not spent here.
void Player::OnPuppetCollisionEnter(Data& data, host::SceneObject& bone, host::SceneObject& other) {
  if (bone.Layer() != LayerData::playerPuppetAttack || other.Layer() != LayerData::enemyPuppet) return;
  if (!skill || skill->attackCount <= 0.f) return;
  Enemy* enemy = other.GetComponentInParent<Enemy>();
  if (!enemy || !IsJointOf(*enemy, other)) return;
  if (killed) return;

  AttackData attack;
  attack.startAt = host::HostContext::Current().Wall().Now();
  attack.fromCharacter = this;
  attack.fromHit = &bone;
  attack.toCharacter = enemy;
  attack.toHit = &other;
  // The hit point lies on the struck bone's colliders, nearest to the attacking bone's centre.
  attack.position = rig->ClosestPoint(other, bone.Position());
  attack.skill = skill->skillData;
  attack.damage = PlayerDamage(data);
  data.level.playerAttacks.push_back(std::move(attack));
}

// Records a hit on the player, seen from the receiving side: body is the player's part and other
// the enemy's attacking bone, so the from and to fields swap roles. The budget checked is the
// enemy's.
void Player::OnBodyContactEnter(Data& data, host::SceneObject& body, host::SceneObject& other) {
  if (other.Layer() != LayerData::enemyPuppetAttack) return;
  Enemy* enemy = other.GetComponentInParent<Enemy>();
  if (!enemy || !IsJointOf(*enemy, other)) return;
  if (killed || enemy->killed || !enemy->skill || enemy->skill->attackCount <= 0.f) return;

  AttackData attack;
  attack.startAt = host::HostContext::Current().Wall().Now();
  attack.fromCharacter = enemy;
  attack.fromHit = &other;
  attack.toCharacter = this;
  attack.toHit = &body;
  attack.skill = enemy->skill->skillData;
  // Looked up at each hit because the balance tables can be refilled; with no band the hit is
  // still recorded, with 0 damage.
  const progression::EnemyLevelMaster* band = enemy->EnemyLevel();
  attack.damage = band ? band->attack : 0.f;
  data.level.enemyAttacks.push_back(std::move(attack));
}

}  // namespace drawfight
