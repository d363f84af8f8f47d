// Level set-up, the end sequences, the per-frame rules, the effect pool and
// the hit camera effect.
#include "frame/LevelUtil.h"

#include <algorithm>

#include "fighters/Enemy.h"
#include "fighters/Player.h"
#include "frame/GameWiring.h"
#include "frame/Level.h"
#include "frame/LevelManager.h"
#include "frame/MainManager.h"
#include "engine/core/context.h"
#include "platform/format.h"
#include "platform/log.h"
#include "progression/master_data.h"
#include "util/ResourcesUtil.h"
#include "util/TimeUtil.h"

namespace drawfight {

namespace {

constexpr std::string_view kManualPhysics = "Manual";

// The match is exact, so a record with any other physics version makes StepPhysicsIgnoringHits do
// nothing at all: it neither steps the world nor clears the hit lists.
bool ManualPhysics(const Data& data) { return data.user.physicsVersion == kManualPhysics; }

// Advances a routine slot once and empties it when its routine has ended,
// unless the routine itself put a new routine into the slot meanwhile.
void AdvanceSlot(util::RoutineSlot& slot) {
  util::ManualCoroutine* routine = slot.get();
  if (!routine) return;
  const bool more = routine->MoveNext();
  if (!more && slot.get() == routine) slot.reset();
}

// The slots run in a fixed order, one step apiece. A routine that fills a later slot of the same
// fighter gets that new routine its first step in this same pass; one put into an earlier slot
// waits for the next pass.
void StepFighterSlots(Character& character) {
  AdvanceSlot(character.coSkill);
  AdvanceSlot(character.coDamege);
  AdvanceSlot(character.coDamageMaterial);
  AdvanceSlot(character.coDamageMotion);
}

// The physics of a frame of an end sequence: hits found there are not
// applied, and they must not pile up (each frame would stop at its first step).
void StepPhysicsIgnoringHits(Data& data) {
  if (!ManualPhysics(data)) return;
  LevelUtil::UpdatePhysics(data);
  data.level.playerAttacks.clear();
  data.level.enemyAttacks.clear();
}

void SetFighterActive(Character* character, bool active) {
  if (character) character->Object().SetActive(active);
}

// The wait runs on scaled time, so it stretches during slow motion. The object is looked up again
// afterwards because it can be destroyed meanwhile, for instance together with the parent it hangs
// under. Switching it off is what returns it to the pool, since GetEffect picks inactive objects.
host::Routine CoDeactivateAfter(host::Ref<host::SceneObject> object, float seconds) {
  host::Routine wait = util::ManualCoroutine::CoWait(seconds, false);
  co_yield std::move(wait);
  if (host::SceneObject* o = object.Get()) o->SetActive(false);
}

}  // namespace

// ---- reaching the level's parts ----

GameWiring& LevelUtil::Wiring() {
  // The error branch does not come back, so callers use the returned reference without a check.
  if (MainManager* main = MainManager::instance()) return main->wiring;
  StopWithWiringError(
      "[LevelUtil.Wiring] no main manager is running, so there is no wiring to reach: boot the game with "
      "BootGame(context, options, app::WholeGame()) before a level runs");
}

// Null when no level object exists. Hud and Rig pass that null on, so code that can outlive a
// level has to test their results.
Level* LevelUtil::CurrentLevel(const Data& data) { return data.level.root.Get(); }

LevelHud* LevelUtil::Hud(const Data& data) {
  Level* level = CurrentLevel(data);
  return level ? level->Hud() : nullptr;
}

LevelRig* LevelUtil::Rig(const Data& data) {
  Level* level = CurrentLevel(data);
  return level ? level->Rig() : nullptr;
}

// Both casts give null for an empty reference as well as for a fighter of the other kind.
Player* LevelUtil::AsPlayer(const host::Ref<Character>& character) { return dynamic_cast<Player*>(character.Get()); }
Enemy* LevelUtil::AsEnemy(const host::Ref<Character>& character) { return dynamic_cast<Enemy*>(character.Get()); }

// ---- set-up ----

const progression::EnemyLevelMaster* LevelUtil::EnemyBand(const progression::UserData& user) {
  const auto& bands = progression::MasterData::enemyLevels;
  // With an empty table the result is null, and CoStartLevel then skips StartLevel for the
  // enemies.
  if (bands.empty()) return nullptr;
  if (user.playerGrowth == 1) return progression::MasterData::GetEnemyLevel(user.level);
  // Growth off (0, or a value with no meaning): the first band.
  return &bands.front();
}

host::Routine LevelUtil::CoStartLevel(Data& data, Level& level) {
  // The order below matters. The HUD and rig must exist before their StartLevel calls, which use
  // them unchecked; fighters get bodies and hooks before their own StartLevel; and the cameras are
  // framed before the enemies are switched off.
  util::TimeUtil::SetTimeScale(1.f);
  LevelData& state = data.level;
  state.player = level.player;
  state.enemies = level.enemies;
  // Empty references leave the record's list here, so the loops below can dereference its entries
  // without a check and enemyIndex counts real opponents.
  std::erase_if(state.enemies, [](const host::Ref<Enemy>& e) { return !e; });
  state.enemy = state.enemies.empty() ? host::Ref<Enemy>() : state.enemies.front();
  // Set-up carries on after this error. UpdateGameOver has no branch that clears a level with an
  // empty list, so there the player's defeat is the one outcome it can report.
  if (state.enemies.empty()) host::Log::Error("[LevelUtil.CoStartLevel] the level has no enemy");

  GameWiring& wiring = Wiring();
  level.SetParts(wiring.makeHud(data, level), wiring.makeRig(data, level));

  const progression::EnemyLevelMaster* band = EnemyBand(data.user);
  Player* player = state.player.Get();
  // The factory is optional, and a fighter that already has a rig keeps it.
  if (wiring.makeFighterRig) {
    auto giveBodies = [&wiring](Character* fighter) {
      if (fighter && !fighter->rig) fighter->rig = wiring.makeFighterRig(fighter->Object());
    };
    giveBodies(player);
    for (const host::Ref<Enemy>& enemy : state.enemies) giveBodies(enemy.Get());
  }
  if (player) player->hooks = wiring.fighters;
  for (const host::Ref<Enemy>& enemy : state.enemies) enemy->hooks = wiring.fighters;
  if (player) player->StartLevel(data);
  for (const host::Ref<Enemy>& enemy : state.enemies) {
    if (band) enemy->StartLevel(data, *band);
  }
  level.Rig()->StartLevel(data);
  StartSkillMarkers(data);
  level.Hud()->StartLevel(data);
  level.Rig()->FrameFighters(data);
  // Every opponent is hidden, then the first one is spawned. The others wait until
  // UpdateKilledEnemy calls Spawn for them in list order.
  for (const host::Ref<Enemy>& enemy : state.enemies) SetFighterActive(enemy.Get(), false);
  if (Enemy* first = state.enemy.Get()) first->Spawn(data);
  // The fighters stand where they start: the first frame drawn frames them.
  level.Rig()->SettleCamera();
  wiring.services->OnLevelStart(data, true);

  nlohmann::ordered_json enemies = nlohmann::ordered_json::array();
  for (const host::Ref<Enemy>& enemy : state.enemies) enemies.push_back(enemy->Object().Name());
  LevelManager* manager = data.game.level.Get();
  const std::int64_t frame = host::HostContext::Current().time.frameCount;
  // The last field holds the current frame number when both fighters are on screen at this moment,
  // and 0 when they are not.
  data.game.Emit(game_event::kLevelStart,
                 {{"level", data.user.level},
                  {"template", manager ? manager->TemplateName(data.user.level) : std::string()},
                  {"enemies", enemies},
                  {"fighters_visible_frame", FightersOnScreen(data, level.Rig()->View()) ? frame : 0}});
  // Nothing above yields, so the whole set-up happens in one step. This statement is what makes
  // the function a coroutine.
  co_return;
}

bool LevelUtil::FightersOnScreen(const Data& data, const ScreenView& view) {
  auto shows = [&view](const Character* fighter) {
    if (!fighter || !fighter->Object().ActiveInHierarchy() || !fighter->rig) return false;
    for (host::HumanBone bone : {host::HumanBone::Head, host::HumanBone::Hips, host::HumanBone::LeftFoot,
                                 host::HumanBone::RightFoot}) {
      const host::SceneObject* object = fighter->rig->BoneObject(bone);
      if (!object) return false;
      const glm::vec3 p = view.WorldToScreen(object->Position());
      // The edges count as inside: on a screen 1080 wide, x = 1080 passes and x = 1081 fails. A
      // point behind the camera is refused by its z even when x and y look right. Writing the test
      // as a negated "inside" also refuses coordinates that are not numbers.
      if (!(p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= view.screenSize.x && p.y <= view.screenSize.y)) return false;
    }
    return true;
  };
  return shows(data.level.player.Get()) && shows(data.level.enemy.Get());
}

host::Routine LevelUtil::CoStartSkillPreview(Data& data) {
  host::Log::Info("[LevelUtil.CoStartTutorial]");
  // The flag stays up for as long as the preview yields. Without a HUD nothing yields, and it goes
  // up and down within a single step.
  data.level.tutorial = true;
  LevelHud* hud = Hud(data);
  if (hud) {
    hud->StartSkillPreview(data);
    host::Routine preview = hud->CoStartSkillPreview(data);
    co_yield std::move(preview);
  }
  // The level may have ended (retry, debug keys) while the preview ran.
  hud = Hud(data);
  if (hud) hud->EndSkillPreview(data);
  data.level.tutorial = false;
}

// ---- end sequences ----

host::Routine LevelUtil::CoClearLevel(Data& data) {
  // A hit's slow motion may still be on. This sequence does not advance the camera-effect slot
  // whose routine would put the scale back, so it is reset here.
  util::TimeUtil::SetTimeScale(1.f);
  GameWiring& wiring = Wiring();
  if (data.user.sound) wiring.services->PlaySe("ClearLevel");
  Player* player = data.level.player.Get();
  if (player) player->ClearLevel();
  for (const host::Ref<Enemy>& enemy : data.level.enemies) {
    if (enemy) enemy->ClearLevel();
  }
  data.game.Emit(game_event::kLevelCleared, {{"level", data.user.level}});

  LevelHud* hud = Hud(data);
  if (hud) {
    // The banner is stepped by hand rather than yielded as a whole, so that the throw and the
    // physics can move once per banner frame.
    util::ManualCoroutine banner(hud->CoClearLevel(data), true);
    while (banner.MoveNext()) {
      // A thrown opponent keeps falling under the banner.
      if ((player = data.level.player.Get())) AdvanceSlot(player->coSkill);
      StepPhysicsIgnoringHits(data);
      co_yield nullptr;
    }
  }

  if (LevelRig* rig = Rig(data)) rig->Deactivate();
  SetFighterActive(data.level.player.Get(), false);
  for (const host::Ref<Enemy>& enemy : data.level.enemies) SetFighterActive(enemy.Get(), false);

  // The clear is saved before the reward window opens: a game closed in
  // the window must not lose the level it has just won.
  data.user.ClearLevel();
  // The HUD is fetched again, since the pointer from before the banner may no longer be valid
  // after its yields.
  if ((hud = Hud(data))) {
    hud->OnOpenRewardSkill();
    host::Routine reward = hud->CoOpenRewardSkill(data);
    co_yield std::move(reward);
  }
  wiring.services->OnLevelEnd(data, true);
}

// Unlike the clear sequence, this one leaves the skill slot standing and does not switch the
// fighters or the rig off.
host::Routine LevelUtil::CoFailLevel(Data& data) {
  GameWiring& wiring = Wiring();
  if (data.user.sound) wiring.services->PlaySe("FailLevel");
  util::TimeUtil::SetTimeScale(1.f);
  if (Player* player = data.level.player.Get()) player->FailLevel();
  for (const host::Ref<Enemy>& enemy : data.level.enemies) {
    if (enemy) enemy->FailLevel();
  }
  data.game.Emit(game_event::kLevelFailed, {{"level", data.user.level}});

  if (LevelHud* hud = Hud(data)) {
    util::ManualCoroutine banner(hud->CoFailLevel(data), true);
    while (banner.MoveNext()) {
      StepPhysicsIgnoringHits(data);
      co_yield nullptr;
    }
  }
  // The failure is recorded after the banner, so a routine dropped while the banner runs leaves
  // the record without it.
  data.user.FailLevel();
  wiring.services->OnLevelFail(data, true);
}

// Ends on its first step, so a caller can wait on it like the other sequences at no cost in
// frames.
host::Routine LevelUtil::CoRetryLevel(Data&) { co_return; }

host::Routine LevelUtil::CoOpenSettingWindow(Data& data) {
  host::Log::Info("[LevelUtil.CoOpenSettingWindow]");
  if (LevelHud* hud = Hud(data)) {
    host::Routine window = hud->CoOpenSettingWindow(data);
    co_yield std::move(window);
  }
}

// ---- per-frame rules ----

void LevelUtil::UpdateKilledEnemy(Data& data) {
  LevelData& level = data.level;
  Enemy* enemy = level.enemy.Get();
  const int count = static_cast<int>(level.enemies.size());
  if (!enemy || count == 0) return;
  // With three enemies, index 0 gives 1 >= 3, so a successor exists; index 2 gives 3 >= 3, so this
  // is the last one and no hand-over follows.
  const bool last = level.enemyIndex + 1 >= count;
  if (!last) {
    // An opponent with a successor is replaced as soon as its hp reaches zero, and its killed flag
    // is set here. The last opponent's flag is not set in this function, which just waits for it.
    if (enemy->hp > 0) return;
    enemy->killed = true;
    ++level.enemyIndex;
    level.enemy = level.enemies[static_cast<size_t>(level.enemyIndex)];
    if (Enemy* next = level.enemy.Get()) next->Spawn(data);
    if (LevelRig* rig = Rig(data)) rig->ActivateOpponentCamera(level.enemyIndex);
    return;
  }
  if (!enemy->killed) return;
  // This runs again on each call for as long as the last opponent stays killed.
  if (LevelRig* rig = Rig(data)) rig->ActivateClearCamera();
}

void LevelUtil::UpdateGameOver(Data& data) {
  LevelData& level = data.level;
  if (!level.loop()) return;
  if (Player* player = level.player.Get(); player && player->killed) level.failed = true;
  // With several enemies, hp at zero for all of them is enough, and a vanished enemy counts as
  // beaten. A lone enemy must also have its killed flag set. Both failed and cleared can become
  // true in the same call; no precedence is decided here.
  if (level.enemies.size() > 1) {
    const bool allBeaten = std::all_of(level.enemies.begin(), level.enemies.end(),
                                       [](const host::Ref<Enemy>& e) { return !e || e->hp <= 0; });
    if (allBeaten) level.cleared = true;
  } else if (level.enemies.size() == 1) {
    if (Enemy* enemy = level.enemies.front().Get(); enemy && enemy->killed) level.cleared = true;
  }
}

void LevelUtil::UpdateCoroutine(Data& data) {
  LevelData& level = data.level;
  // An index is used because a routine may add others while it runs, which can reallocate the list
  // and invalidate iterators. Added routines are reached in this same pass. After an erase the
  // index stays put: if B ends in A, B, C, then C moves to index 1 and is stepped next.
  for (size_t i = 0; i < level.coroutines.size();) {
    util::ManualCoroutine* routine = level.coroutines[i].get();
    if (!routine || !routine->MoveNext()) {
      level.coroutines.erase(level.coroutines.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
  if (Player* player = level.player.Get()) StepFighterSlots(*player);
  for (const host::Ref<Enemy>& enemy : level.enemies) {
    if (Enemy* e = enemy.Get()) StepFighterSlots(*e);
  }
  AdvanceSlot(level.coCameraEffect);
}

// ---- effects ----

host::SceneObject* LevelUtil::GetEffect(std::string_view path, host::SceneObject* parent, float duration,
                                        Data& data) {
  auto& pool = data.level.effects[std::string(path)];
  // Effects hang under fighters and can be destroyed with them. Purging here lets the search below
  // dereference candidates unchecked.
  std::erase_if(pool, [](const host::Ref<host::SceneObject>& o) { return !o || o->IsDestroyed(); });
  host::SceneObject* effect = nullptr;
  for (const host::Ref<host::SceneObject>& candidate : pool) {
    // The object's own flag is tested, so an effect that is switched on under a hidden parent
    // still counts as in use.
    if (!candidate->ActiveSelf()) {
      effect = candidate.Get();
      effect->SetParent(parent, true);
      effect->SetActive(true);
      break;
    }
  }
  if (!effect) {
    effect = util::ResourcesUtil::Instantiate(path, parent);
    if (!effect) return nullptr;  // logged by the loader
    effect->SetActive(true);
    pool.emplace_back(effect);
  }
  // With a duration of zero or less no timer is started, and the caller has to deactivate the
  // effect before it can be reused.
  if (duration > 0) data.level.AddCoroutine(CoDeactivateAfter(effect, duration));
  return effect;
}

void LevelUtil::AttackParticleEffect(Data& data, const AttackData& attack) {
  // Version 1 shows Attack1 and Attack2, version 2 shows Attack1 and an Attack3 kept by the
  // victim, and version 3 shows Attack1 and Attack4. Other values show nothing.
  const int version = data.user.effectVersion;
  if (version < 1 || version > 3) return;
  host::SceneObject* hit = attack.toHit.Get();
  if (!hit) return;
  auto place = [&](std::string_view path) {
    if (host::SceneObject* effect = GetEffect(path, hit, kHitEffectSeconds, data)) effect->SetPosition(hit->Position());
  };
  place("Effects/Attack1");
  if (version == 1) place("Effects/Attack2");
  if (version == 2) {
    if (Character* victim = attack.toCharacter.Get()) {
      host::SceneObject* effect = nullptr;
      // The victim keeps its own list, apart from the level's pool. No timer is started for these,
      // so one becomes reusable when something else deactivates it; until then a further hit
      // creates another.
      for (const host::Ref<host::SceneObject>& candidate : victim->damageEffects) {
        if (candidate && !candidate->ActiveSelf()) {
          effect = candidate.Get();
          break;
        }
      }
      if (!effect) {
        effect = util::ResourcesUtil::Instantiate(
            victim->isPlayer ? "Effects/Attack3_Player" : "Effects/Attack3_Enemy", hit);
        if (effect) victim->damageEffects.emplace_back(effect);
      }
      if (effect) {
        effect->SetActive(true);
        effect->SetParent(hit, true);
        effect->SetLocalPosition(glm::vec3(0.f));
      }
    }
  }
  if (version == 3) place("Effects/Attack4");
}

host::Routine LevelUtil::CoAttackCameraEffect(Data& data, bool timeScale) {
  if (LevelRig* rig = Rig(data)) rig->Shake();
  if (timeScale) util::TimeUtil::SetTimeScale(kHitTimeScale);
  // The wait counts real time. On scaled time, 0.4 seconds at a scale of 0.1 would last 4 real
  // seconds.
  host::Routine wait = util::ManualCoroutine::CoWait(kHitSlowSeconds, true);
  co_yield std::move(wait);
  // A call without timeScale leaves the scale alone at both ends, so it cannot cut short a slow
  // motion set elsewhere.
  if (timeScale) util::TimeUtil::SetTimeScale(1.f);
}

}  // namespace drawfight
