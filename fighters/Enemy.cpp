/*
 * Runs an opponent through a level: loads its model, scales its health, chooses when and how it
 * strikes, and plays the hits it takes. GetSkill counts the pause down and returns a trigger,
 * which CoPlaySkill turns into a stroke, a telegraph line and the move itself; CoDamage answers a
 * hit. damageCount and attackCount together select the attack row, so ChooseAttackRow follows each
 * change of them. StartLevel has to run first, because it sets the keys and the rig that later
 * calls read.
 */
#include "fighters/Enemy.h"

#include <cmath>

#include "fighters/GameRecords.h"
#include "fighters/Player.h"
#include "fighters/SkillCharacterUtil.h"
#include "fighters/StageEdge.h"
#include "engine/core/context.h"
#include "platform/log.h"
#include "progression/enemy_level_master.h"
#include "progression/master_data.h"

namespace drawfight {

namespace {

constexpr const char* kEnemyLine = "Enemies/Enemy_LineRenderer";

float RandomBetween(float min, float max) { return host::HostContext::Current().random.Range(min, max); }

// Finds a component by its registered name, so the type itself need not be known here. The first
// match wins; null when there is none.
host::Component* FindByTypeName(host::SceneObject& root, std::string_view typeName) {
  for (host::Component* c : root.GetComponentsInChildren<host::Component>(true))
    if (c->TypeName() == typeName) return c;
  return nullptr;
}

std::optional<SkillTrigger> LoadTrigger(const std::string& name) {
  const std::string path = "SkillTriggers/" + name;
  std::optional<std::string> text = host::HostContext::Current().resources.LoadText(path);
  if (!text) return std::nullopt;
  return SkillTrigger::Parse(*text, path);
}

}  // namespace

std::string EnemyModelFor(const std::string& playerModelName) {
  if (playerModelName == "Player_Athletic") return "Enemy_Athletic";
  if (playerModelName == "Player_Dummy") return "Enemy_Dummy";
  return "Enemy_Garro";
}

void Enemy::Register(host::ComponentRegistry& registry) {
  registry.Register<Enemy>("Enemy").Field("_maxHp", &Enemy::_maxHp).Field("_randomSpawn", &Enemy::_randomSpawn);
}

void Enemy::StartLevel(Data& data, const progression::EnemyLevelMaster& enemyLevel) {
  // The model has to stand under the fighter before Character::StartLevel, which builds the rig
  // from it.
  if (!rig) LoadModel("Enemies/" + EnemyModelFor(data.user.modelName));
  enemyLevelKey = enemyLevel.level;
  ChooseAttackRow(enemyLevel);
  // A band without trigger rows keeps the authored pause (and never attacks).
  if (enemyAttackKey) RestartIdlePause();

  // The authored value counts in tenths of the level's hp: 15 with a level hp of 40 starts at 15 /
  // 10 * 40 = 60. From the next line on _maxHp holds that result.
  const float startHp = _maxHp / 10.f * enemyLevel.hp;
  _maxHp = startHp;
  Character::StartLevel(data, startHp, static_cast<float>(enemyLevel.combo), false);
  SetDirection(-1);
  // The skill manager exists only if a rig was found, so this one test covers both.
  if (rig) {
    skill->SetSkillNames(nullptr);
    rig->SetLineMaterial(kEnemyLine);
  }
  playableDirector = FindByTypeName(Object(), "PlayableDirector");
  // Saved before the enemy is moved to its waiting place, because Spawn brings it back here.
  originalPosition = Object().Position();
  Object().SetPosition(kWaitingPosition);
}

const progression::EnemyLevelMaster* Enemy::EnemyLevel() const {
  return enemyLevelKey ? progression::MasterData::FindEnemyLevel(*enemyLevelKey) : nullptr;
}

const progression::EnemyAttackMaster* Enemy::EnemyAttack() const {
  return enemyAttackKey ? progression::MasterData::FindEnemySkillTrigger(*enemyAttackKey) : nullptr;
}

// Stores the row's key, not the row. Without a matching row the key is cleared, and
// RestartIdlePause then leaves the timer unchanged.
void Enemy::ChooseAttackRow(const progression::EnemyLevelMaster& enemyLevel) {
  const progression::EnemyAttackMaster* row = enemyLevel.GetSkillTrigger(damageCount, attackCount);
  enemyAttackKey = row ? std::optional<progression::EnemyAttackKey>(row->Key()) : std::nullopt;
}

void Enemy::RestartIdlePause() {
  if (const progression::EnemyAttackMaster* row = EnemyAttack())
    skillTriggerTime = RandomBetween(row->idleMinTime, row->idleMaxTime);
}

void Enemy::ManualUpdate(Data& data) {
  if (!rig || !rig->Animator()) return;
  Character::ManualUpdate(data);
}

void Enemy::ManualLateUpdate(Data& data) {
  if (!Object().ActiveInHierarchy() || !rig || !rig->Animator()) return;
  UpdateDirection(data, 0.4f);
}

void Enemy::UpdateDirection(Data& data, float ratio) {
  host::SceneObject* body = AnimatorObject();
  Player* player = data.level.player.Get();
  host::SceneObject* playerBody = player ? player->AnimatorObject() : nullptr;
  if (!body || !playerBody) return;
  // At equal x the player counts as being on the right, so the enemy faces +x.
  const bool playerLeft = playerBody->Position().x < body->Position().x;
  TurnTowards(playerLeft ? -1 : 1, ratio >= 1.f, ratio);
}

void Enemy::ClearLevel() { SetHpBarVisible(false); }

void Enemy::FailLevel() { SetHpBarVisible(false); }

void Enemy::Spawn(Data& data) {
  killed = false;
  if (_randomSpawn) {
    Player* player = data.level.player.Get();
    host::SceneObject* playerBody = player ? player->AnimatorObject() : nullptr;
    const float playerX = playerBody ? playerBody->Position().x : 0.f;
    // All 100 draws are made and the last fitting one stands; with none, the object stays where it
    // was. With the player at x = 2, a draw of -3 fits at distance 5, while 4 is too near at
    // distance 2.
    for (int draw = 0; draw < 100; ++draw) {
      const int x = host::HostContext::Current().random.Range(-8, 8);
      const float distance = std::fabs(static_cast<float>(x) - playerX);
      if (distance >= 3.f && distance <= 6.f) Object().SetPosition({static_cast<float>(x), 5.f, 0.f});
    }
  } else {
    Object().SetPosition(originalPosition);
  }
  // The animated body goes along with the object it stands under.
  if (rig && rig->AnimatorObject()) rig->PlaceBody(rig->AnimatorObject()->Position());
  // Comes last, so the enemy becomes active only once it is in place.
  Object().SetActive(true);
}

// While one of these conditions holds, the pause does not run down either, since the time is
// subtracted after the test. A hit or a running skill therefore delays the next attack.
std::optional<SkillTrigger> Enemy::GetSkill(Data& data) {
  Player* player = data.level.player.Get();
  if (!Object().ActiveInHierarchy() || data.level.tutorial || killed || hp <= 0.f || coDamege || coSkill ||
      (player && player->killed))
    return std::nullopt;
  skillTriggerTime -= host::HostContext::Current().time.deltaTime;
  // The timer is not reloaded here: once it has run out, a call that finds no trigger is followed
  // by another attempt on the next call.
  if (skillTriggerTime > 0.f) return std::nullopt;
  const progression::EnemyLevelMaster* band = EnemyLevel();
  if (!band) return std::nullopt;
  const progression::EnemyAttackMaster* row = band->GetSkillTrigger(damageCount, attackCount);
  if (!row || row->skillTriggerNames.empty()) return std::nullopt;
  const int pick = host::HostContext::Current().random.Range(0, static_cast<int>(row->skillTriggerNames.size()));
  return LoadTrigger(row->skillTriggerNames[static_cast<size_t>(pick)]);
}

// The trigger is taken by value because the routine pauses and resumes later, when a caller's
// temporary would be gone. `data` is a reference and has to outlive the routine.
host::Routine Enemy::CoPlaySkill(Data& data, SkillTrigger skillTrigger, bool updateDirection) {
  if (updateDirection) UpdateDirection(data, 1.f);
  std::shared_ptr<SkillData> skillData = skill ? skill->GetSkill(skillTrigger.animationName) : nullptr;
  if (!skillData) co_return;
  // The stroke is shortened to land on the stage; with no landing at all the
  // opponent holds its ground and waits for its next turn.
  float reach = 0.f;  // the stroke's farthest point along the fighting line
  // Compares sizes but keeps the sign: x values 1, 3 and -2 facing -x give a reach of -3.
  for (const glm::vec3& p : skillTrigger.skillSearchInputs)
    if (std::fabs(p.x) > std::fabs(reach)) reach = p.x * static_cast<float>(direction);
  std::optional<float> blockerX;  // the player's body stops the move where it stands
  // A player whose body is 2.1 units or more higher or lower does not block the move.
  if (const Player* p = data.level.player.Get(); p && !p->killed && p->rig && p->rig->AnimatorObject() &&
                                                  std::fabs(p->rig->BodyPosition().y - rig->BodyPosition().y) <
                                                      kStandingHeight)
    blockerX = p->rig->BodyPosition().x;
  float share = rig ? StageEdge::LandingShare(*rig, reach, blockerX) : 1.f;
  // The count rises only when there is no landing, because the second test is skipped otherwise.
  if (share <= 0.f && ++_holds <= StageEdge::kMostHolds) {
    RestartIdlePause();
    co_return;
  }
  // Reached after the allowed number of holds in a row: the move now goes ahead at full length, so
  // the enemy does not wait for ever.
  if (share <= 0.f) share = 1.f;
  _holds = 0;

  // Ends what is left of an earlier hit, so that the capsule can stand at full height whatever
  // that motion had set.
  coDamageMotion.reset();
  coDamageMaterial.reset();
  rig->SetCapsuleHeight(kStandingHeight);
  skillInputs.clear();
  // Counted before the row is chosen, so the pause after this move already comes from the next
  // row.
  ++attackCount;
  if (const progression::EnemyLevelMaster* band = EnemyLevel()) ChooseAttackRow(*band);
  // Only x is turned and shortened: 2 facing -x with a share of 0.5 becomes -1, while the stroke's
  // height stays.
  for (const glm::vec3& p : skillTrigger.skillSearchInputs)
    skillInputs.push_back({p.x * static_cast<float>(direction) * share, p.y, p.z});

  // Telegraph: the stroke drawn where the limb stands now; it stays put. The
  // trigger names the limb of a fighter facing +x: facing -x the animator
  // plays the move with the other side, so the stroke starts at its twin.
  const BoneType strokeLimb = FacingLimb(skillTrigger.boneType);
  host::SceneObject* limb = rig->BoneTarget(SkillManager::GetBone(strokeLimb));
  if (!limb) co_return;
  std::vector<glm::vec3> line;
  line.reserve(skillInputs.size());
  for (const glm::vec3& p : skillInputs) line.push_back(limb->Position() + p);
  rig->SetLinePoints(line);

  {
    OnBeginSKill(data, *skillData);
    // Made after OnBeginSKill because it copies the turn number which that call has just raised.
    EndSkillScope relax(*this, data);
    host::Routine perform = skill->CoPlaySkill(skillData, skillInputs, strokeLimb);
    co_yield std::move(perform);
  }
  // Reached only when the move runs to its end; after a hit, OnBeginDamage clears the line
  // instead.
  rig->SetLinePoints({});
  RestartIdlePause();
}

host::Routine Enemy::CoDamage(Data& data, AttackData attack) {
  // Runs first, so that the skill in progress is dropped before hp changes or a damage motion
  // starts.
  OnBeginDamage(data);
  ClearLine(*this);
  if (playableDirector) playableDirector->SetEnabled(false);
  hp -= attack.damage;
  if (hp <= 0.f) {
    SetHpBarVisible(false);
    host::Routine knockOut = SkillCharacterUtil::CoKilled(*this);
    co_yield std::move(knockOut);
    // Set only once the knock-out has played out; until then hp at or below 0 already keeps
    // GetSkill from starting an attack.
    killed = true;
    OnEndDamage(data);
    co_return;
  }
  ++damageCount;
  if (const progression::EnemyLevelMaster* band = EnemyLevel()) ChooseAttackRow(*band);
  // Both run on in their own slots after this routine has ended, until they finish or the next
  // skill resets them.
  coDamageMaterial = util::StartRoutine(SkillCharacterUtil::CoDamageMaterial(*this));
  coDamageMotion = util::StartRoutine(SkillCharacterUtil::CoDamageMotion(*this, attack));
  // The pause after a hit uses the damage range of the newly chosen row and replaces whatever was
  // left of the idle pause.
  if (const progression::EnemyAttackMaster* row = EnemyAttack())
    skillTriggerTime = RandomBetween(row->damageMinTime, row->damageMaxTime);
  OnEndDamage(data);
}

void Enemy::Attack(Data&) {
  // This is the skill manager's count of hits, not the enemy's own attackCount, which selects the
  // attack row.
  if (skill) skill->attackCount = 0.f;
}

}  // namespace drawfight
