/*
 * Runs a fight as a coroutine: CoStartLevel sets the level up, plays one ManualUpdate per frame
 * until the level ends, then yields the clear, fail or retry sequence. A frame goes from input to
 * at most one hit, then to the enemy's decision, the fighters' own updates, the end checks and the
 * event reports. The steps share data.level, which holds the current enemy, the pending attacks
 * and the running routines. The HUD and the rig may be absent, so they are tested before use. The
 * two report methods compare the fighters with what this object remembered from earlier frames.
 */
#include "frame/Level.h"

#include <algorithm>

#include "fighters/Enemy.h"
#include "fighters/FighterSpacing.h"
#include "fighters/Player.h"
#include "frame/GameWiring.h"
#include "input/InputManager.h"
#include "input/StrokeComponents.h"
#include "frame/LevelManager.h"
#include "frame/LevelUtil.h"
#include "frame/MainManager.h"
#include "platform/log.h"
#include "util/ManualCoroutine.h"
#include "util/TimeUtil.h"

namespace drawfight {

namespace {
constexpr std::string_view kManualPhysics = "Manual";

std::string BoneName(const host::Ref<host::SceneObject>& bone) { return bone ? bone->Name() : std::string(); }
/// "player", or the enemy's object name ("Enemy_1").
std::string FighterName(const Character* fighter) {
  // A missing fighter gives an empty name, so a hit whose attacker is gone can still be reported.
  if (!fighter) return {};
  // LevelReport counts a hit as taken when the victim is exactly "player", so this word must stay
  // the same in both places.
  return fighter->isPlayer ? std::string("player") : fighter->Object().Name();
}
std::string FighterName(const host::Ref<Character>& fighter) { return FighterName(fighter.Get()); }

/// Where a fighter's animated body stands along the fighting line (world
/// units); 0 before its rig exists.
float FighterX(const Character* fighter) {
  const host::SceneObject* body = fighter ? fighter->AnimatorObject() : nullptr;
  return body ? body->Position().x : 0.f;
}
}  // namespace

host::Routine Level::CoStartLevel(Data& data) {
  host::Routine setUp = LevelUtil::CoStartLevel(data, *this);
  co_yield std::move(setUp);
  // The debug hooks' level start does nothing.
  co_yield nullptr;

  // Queued on the level rather than yielded here, so the frame loop starts without waiting for the
  // preview to end.
  data.level.AddCoroutine(LevelUtil::CoStartSkillPreview(data));
  while (data.level.loop()) {
    ManualUpdate(data);
    co_yield nullptr;
  }

  host::Routine end;
  // Cleared is tested first and wins if both flags are set; a loop that ended with neither flag
  // goes to the retry sequence.
  if (data.level.cleared) {
    end = LevelUtil::CoClearLevel(data);
  } else if (data.level.failed) {
    end = LevelUtil::CoFailLevel(data);
  } else {
    end = LevelUtil::CoRetryLevel(data);
  }
  co_yield std::move(end);
}

void Level::ManualUpdate(Data& data) {
  LevelData& level = data.level;
  const InputData& input = data.input;

  if (input.justPointerDown) LevelUtil::JustPointerDown(data);
  if (input.pointerDown) LevelUtil::PointerDown(data);
  // The release is handled first because it fills the stroke lists the skill is chosen from; a
  // false result, such as a stroke that came to nothing, starts no skill.
  if (input.justPointerUp && LevelUtil::JustPointerUp(data)) PlayPlayerSkill(data);

  // Only raises a flag: the rest of this frame is still played, and CoStartLevel acts on it once
  // its loop ends.
  if (_hud && _hud->RetryClicked()) level.retry = true;
  if (_hud && _hud->SettingsClicked()) level.AddCoroutine(LevelUtil::CoOpenSettingWindow(data));
  if (const auto& debugKeys = LevelUtil::Wiring().updateDebug) debugKeys(data);

  // Manual mode advances the physics itself and stops at the first step that yields a hit;
  // otherwise the hit is only picked from the lists already gathered. Both go through
  // GetAttackEvent, which looks at the player's attacks before the enemies'.
  std::optional<AttackData> attack = data.user.physicsVersion == kManualPhysics ? LevelUtil::UpdatePhysics(data)
                                                                                 : LevelUtil::GetAttackEvent(data);
  if (attack && attack->toCharacter) {
    if (LevelUtil::AsEnemy(attack->toCharacter)) {
      DamageEnemy(data, *attack);
    } else if (LevelUtil::AsPlayer(attack->toCharacter)) {
      DamagePlayer(data, *attack);
    }
  }
  // Must follow the hit handling. The player's other attacks of this frame are dropped, so one
  // swing touching several bones counts once, while enemy attacks younger than kEnemyHitDelay stay
  // listed for a later frame.
  LevelUtil::ClearAttackEvent(data);

  if (Enemy* enemy = level.enemy.Get()) {
    if (std::optional<SkillTrigger> trigger = enemy->GetSkill(data)) PlayEnemySkill(data, *trigger);
  }
  if (Player* player = level.player.Get()) player->ManualUpdate(data);
  if (Enemy* enemy = level.enemy.Get()) enemy->ManualUpdate(data);
  KeepFightersApart(data);

  LevelUtil::UpdateKilledEnemy(data);
  LevelUtil::UpdateGameOver(data);
  LevelUtil::UpdateCoroutine(data);
  // The reports come last, so they describe the fighters after this frame's hits, moves and
  // coroutines.
  ReportSkills(data);
  ReportKnockOuts(data);
}

// Concerns only the current enemy, not the others in the list. The opponent links are set again on
// each call, so a change of current enemy is picked up at the next frame.
void Level::KeepFightersApart(Data& data) {
  Player* player = data.level.player.Get();
  Enemy* enemy = data.level.enemy.Get();
  if (!player || !enemy) return;
  // Each one's body blocks the other's moves (the skills run after this).
  player->opponent = enemy;
  enemy->opponent = player;
  FighterSpacing::KeepApart(*player, *enemy, util::TimeUtil::DeltaTime());
}

void Level::ManualFixedUpdate(Data& data) {
  if (Player* p = data.level.player.Get()) p->ManualFixedUpdate(data);
  // Goes through the whole list, so opponents that are not the current one get their physics step
  // too.
  for (const host::Ref<Enemy>& enemy : data.level.enemies) {
    if (Enemy* e = enemy.Get()) e->ManualFixedUpdate(data);
  }
}

void Level::ManualLateUpdate(Data& data) {
  if (Player* p = data.level.player.Get()) p->ManualLateUpdate(data);
  // The cameras move before the markers are placed, since UpdateSkillMarkers takes its view from
  // this rig; the other way round the rings would lag a frame behind the picture.
  if (_rig) _rig->LateUpdate(data);
  LevelUtil::UpdateSkillMarkers(data);
  for (const host::Ref<Enemy>& enemy : data.level.enemies) {
    if (Enemy* e = enemy.Get()) e->ManualLateUpdate(data);
  }
}

// Sound, vibration and particles come before the type check, so they play even when the target
// turns out not to be an enemy; combos, coins and events need a real one.
void Level::DamageEnemy(Data& data, const AttackData& attack) {
  host::Log::Info("[Level.DamageEnemy]");
  BootServices& services = *LevelUtil::Wiring().services;
  if (data.user.sound) services.PlaySe("Damage");
  if (data.user.vibration) services.VibrateWeak();
  LevelUtil::AttackParticleEffect(data, attack);
  Enemy* enemy = LevelUtil::AsEnemy(attack.toCharacter);
  if (!enemy) return;

  // Enemy hits still waiting out their delay are cancelled: a player hit that lands within that
  // time beats the enemy's blow.
  data.level.enemyAttacks.clear();
  // A combo counts hits in a row without being hit, so the attacker's goes up as the victim's
  // returns to zero.
  if (Character* from = attack.fromCharacter.Get()) ++from->combo;
  enemy->combo = 0;
  Player* player = data.level.player.Get();
  if (player) player->Attack(data, enemy);
  // The reaction goes to the enemy that was hit, not to whoever is current.
  enemy->coDamege = util::StartRoutine(enemy->CoDamage(data, attack));
  data.level.coCameraEffect = util::StartRoutine(LevelUtil::CoAttackCameraEffect(data, true));
  if (_hud) _hud->PlayHit(data, attack);
  // The sum is capped, so a user already at kMaxCoin stays there.
  data.user.coin = std::min(data.user.coin + LevelUtil::kCoinsPerHit, progression::UserData::kMaxCoin);

  data.game.Emit(game_event::kHit, {{"attacker", FighterName(attack.fromCharacter)},
                                    {"victim", FighterName(attack.toCharacter)},
                                    {"fromBone", BoneName(attack.fromHit)},
                                    {"toBone", BoneName(attack.toHit)},
                                    {"damage", attack.damage},
                                    {"hp", enemy->hp}});
  data.game.Emit(game_event::kCoins, {{"added", LevelUtil::kCoinsPerHit}, {"total", data.user.coin}});
}

// The counterpart of DamageEnemy, but it pays no coins and leaves the pending enemy attacks to
// ClearAttackEvent.
void Level::DamagePlayer(Data& data, const AttackData& attack) {
  host::Log::Info("[Level.DamagePlayer]");
  LevelUtil::AttackParticleEffect(data, attack);
  BootServices& services = *LevelUtil::Wiring().services;
  if (data.user.sound) services.PlaySe("Damage");
  if (data.user.vibration) services.VibrateWeak();
  Player* player = LevelUtil::AsPlayer(attack.toCharacter);
  if (!player) return;

  if (Character* from = attack.fromCharacter.Get()) ++from->combo;
  player->combo = 0;
  if (_hud) _hud->DamagePlayer(data);
  Enemy* attacker = LevelUtil::AsEnemy(attack.fromCharacter);
  // When the hit names no enemy as its source, the current one is taken as the attacker.
  if (!attacker) attacker = data.level.enemy.Get();
  if (attacker) attacker->Attack(data);
  data.level.coCameraEffect = util::StartRoutine(LevelUtil::CoAttackCameraEffect(data, true));
  player->coDamege = util::StartRoutine(player->CoDamage(data, attack));

  data.game.Emit(game_event::kHit, {{"attacker", FighterName(attack.fromCharacter)},
                                    {"victim", "player"},
                                    {"fromBone", BoneName(attack.fromHit)},
                                    {"toBone", BoneName(attack.toHit)},
                                    {"damage", attack.damage},
                                    {"hp", player->hp}});
}

void Level::PlayPlayerSkill(Data& data) {
  Player* player = data.level.player.Get();
  // Input is read before hits are applied, so this sees the player's state as earlier frames left
  // it; a beaten player's release starts nothing.
  if (!player || player->hp <= 0 || player->killed) return;
  // Replaces the handle of any earlier skill; ReportSkills notices the change by the new routine's
  // serial.
  player->coSkill = util::StartRoutine(player->CoPlaySkill(data));
}

void Level::PlayEnemySkill(Data& data, const SkillTrigger& skillTrigger) {
  Enemy* enemy = data.level.enemy.Get();
  if (!enemy) return;
  enemy->coSkill = util::StartRoutine(enemy->CoPlaySkill(data, skillTrigger, true));
}

// The killed flag stays visible over many frames, so _knockedOut remembers who was reported. Its
// pointers are only compared, not followed. With no event receiver the method returns before
// marking anyone.
void Level::ReportKnockOuts(Data& data) {
  if (!data.game.events) return;
  auto report = [&](const Character* fighter) {
    if (!fighter || !fighter->killed) return;
    if (std::find(_knockedOut.begin(), _knockedOut.end(), fighter) != _knockedOut.end()) return;
    _knockedOut.push_back(fighter);
    // A body below the fall height left the stage; anything else was beaten.
    const bool fell = fighter->FellOff();
    float clearance = 0.f;
    // Clearance is asked only for a beaten fighter with a rig; after a fall, or when the rig can't
    // tell, the event carries 0.
    const bool grounded = !fell && fighter->rig && fighter->rig->Clearance(clearance);
    data.game.Emit(game_event::kKnockOut, {{"fighter", FighterName(fighter)},
                                           {"x", FighterX(fighter)},
                                           {"hp", fighter->hp},
                                           {"cause", std::string(fell ? "fall" : "hit")},
                                           {"clearance", grounded ? clearance : 0.f}});
  };
  report(data.level.player.Get());
  for (const host::Ref<Enemy>& enemy : data.level.enemies) report(enemy.Get());
}

// Finds skill starts and ends by comparing routine serials between frames, so the skill code needs
// no reporting of its own. If a fighter's serial goes from 7 to 9, the end of 7 is sent first,
// then the start of 9; from 7 to 0 only the end is sent.
void Level::ReportSkills(Data& data) {
  if (!data.game.events) return;
  auto watch = [&](const Character* fighter) {
    if (!fighter) return;
    auto it = std::find_if(_skills.begin(), _skills.end(), [fighter](const SkillWatch& w) { return w.fighter == fighter; });
    // A new entry starts at serial 0, so a skill already running when the fighter is first seen is
    // reported as a start.
    if (it == _skills.end()) it = _skills.insert(_skills.end(), SkillWatch{fighter, 0, {}});
    const std::uint64_t routine = fighter->coSkill ? fighter->coSkill->Serial() : 0;
    if (routine == it->routine) return;
    const std::string name = FighterName(fighter);
    if (it->routine) data.game.Emit(game_event::kSkillEnd, {{"fighter", name}, {"key", it->key}, {"x", FighterX(fighter)}});
    it->routine = routine;
    it->key.clear();
    if (!routine) return;
    // The key is copied now because the fighter's skill data may differ by the time the end is
    // sent; it stays empty when there is no skill data.
    if (fighter->skill && fighter->skill->skillData) it->key = fighter->skill->skillData->animationName;
    data.game.Emit(game_event::kSkillStart, {{"fighter", name}, {"key", it->key}, {"x", FighterX(fighter)}});
  };
  watch(data.level.player.Get());
  for (const host::Ref<Enemy>& enemy : data.level.enemies) watch(enemy.Get());
}

void RegisterFrameComponents(host::ComponentRegistry& registry) {
  // Only these two members are registered as fields; the HUD and the rig arrive through SetParts.
  registry.Register<Level>("Level").Field("player", &Level::player).Field("enemies", &Level::enemies);
  registry.Register<MainManager>("MainManager");
  registry.Register<LevelManager>("LevelManager");
  RegisterStrokeComponents(registry);  // the input manager and the skill markers
}

}  // namespace drawfight
