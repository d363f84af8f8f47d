// Manual physics stepping and the choice of the one hit of a frame.
#include "fighters/Enemy.h"
#include "fighters/Player.h"
#include "frame/GameWiring.h"
#include "frame/LevelUtil.h"
#include "engine/core/context.h"
#include "util/TimeUtil.h"

namespace drawfight {

namespace {

double AgeSeconds(const AttackData& attack) {
  return host::SecondsBetween(attack.startAt, host::HostContext::Current().Wall().Now());
}

bool OldEnough(const AttackData& attack) { return AgeSeconds(attack) >= LevelUtil::kEnemyHitDelay; }

// A fighter that has lost all hit points or is out of the fight takes no
// more hits: a second hit would restart its knock-out and pay coins again.
bool InTheFight(const host::Ref<Character>& character) {
  const Character* c = character.Get();
  return c && c->hp > 0 && !c->killed;
}

}  // namespace

std::optional<AttackData> LevelUtil::GetAttackEvent(const Data& data) {
  for (const AttackData& attack : data.level.playerAttacks) {
    if (InTheFight(attack.toCharacter)) return attack;
  }
  for (const AttackData& attack : data.level.enemyAttacks) {
    if (OldEnough(attack) && InTheFight(attack.toCharacter)) return attack;
  }
  return std::nullopt;
}

void LevelUtil::ClearAttackEvent(Data& data) {
  data.level.playerAttacks.clear();
  std::erase_if(data.level.enemyAttacks, [](const AttackData& attack) { return OldEnough(attack); });
}

std::optional<AttackData> LevelUtil::UpdatePhysics(Data& data) {
  std::optional<AttackData> attack;
  LevelData& level = data.level;
  level.fixedDeltaTime += util::TimeUtil::DeltaTime();
  const float physicsStep = util::TimeUtil::FixedDeltaTime();
  // A paused game (time scale 0) has a zero step: nothing to simulate, and
  // the loop below would never shorten the backlog.
  if (!(physicsStep > 0.f)) return attack;
  float step = physicsStep;
  if (level.fixedDeltaTime > 9.f * physicsStep) {
    step = 3.f * physicsStep;
  } else if (level.fixedDeltaTime > 5.f * physicsStep) {
    step = 2.5f * physicsStep;
  }
  GameWiring& wiring = Wiring();
  while (level.fixedDeltaTime > step) {
    wiring.simulatePhysics(step);
    attack = GetAttackEvent(data);
    level.fixedDeltaTime -= step;
    if (attack) break;
  }
  return attack;
}

}  // namespace drawfight
