// Figures of the fighters on their real bodies, in the scenes the real-rig
// tests check (tests/fighters/RealRigLevel.h): per model, the largest
// distance of a puppet bone from its animated bone over 2 s idle and 1 s of
// drawing's slow motion; per skill, the hits it lands from its demonstration
// stroke; per spacing case, the gap between the fighters after the skills
// and after 3 s idle.
//
//   real_rig_figures
#include <cmath>
#include <cstdio>

#include "tests/fighters/RealRigLevel.h"

namespace {

using drawfight::Character;
using drawfight::testing::RealRigLevel;

void IdleOffsets(const char* model) {
  RealRigLevel level(model);
  if (!level.player->rig || !level.enemy->rig) {
    std::printf("%s: no rig\n", model);
    return;
  }
  constexpr int kSettlingFrames = 15;
  float idle = 0.f;
  for (int frame = 0; frame < 120; ++frame) {
    level.Frame();
    if (frame < kSettlingFrames) continue;
    for (Character* c : {static_cast<Character*>(level.player), static_cast<Character*>(level.enemy)})
      idle = std::max(idle, drawfight::testing::LargestBoneOffset(*c->rig));
  }
  util::TimeUtil::SetTimeScale(0.05f);
  float slow = 0.f;
  for (int frame = 0; frame < 60; ++frame) {
    level.Frame();
    for (Character* c : {static_cast<Character*>(level.player), static_cast<Character*>(level.enemy)})
      slow = std::max(slow, drawfight::testing::LargestBoneOffset(*c->rig));
  }
  std::printf("%-16s largest bone offset idle %.2f cm, in slow motion %.2f cm\n", model, idle * 100.f, slow * 100.f);
}

void SkillHits(const char* trigger, float reach) {
  RealRigLevel level("Player_Garro", -2.f, -2.f + reach);
  level.Frames(30);
  if (!level.StartPlayerSkill(trigger)) {
    std::printf("%s: no trigger\n", trigger);
    return;
  }
  int frames = 0;
  for (; level.player->coSkill && frames < 900; ++frames) level.Frame();
  std::printf("%-20s enemy %.2f in front: %d hit(s), %.2f s\n", trigger, reach, level.playerHits, frames / 60.f);
}

void Spacing(const char* name, float playerX, float enemyX, const char* playerSkill, const char* enemySkill) {
  RealRigLevel level("Player_Garro", playerX, enemyX);
  level.Frames(10);
  if (playerSkill) level.StartPlayerSkill(playerSkill);
  if (enemySkill) level.StartEnemySkill(enemySkill);
  for (int frame = 0; (level.player->coSkill || level.enemy->coSkill) && frame < 600; ++frame) level.Frame();
  const float afterSkill = std::fabs(level.enemy->rig->BodyPosition().x - level.player->rig->BodyPosition().x);
  level.Frames(180);
  const float p = level.player->rig->BodyPosition().x;
  const float e = level.enemy->rig->BodyPosition().x;
  std::printf("%-24s gap %.3f after the skills, %.3f after 3 s idle (player %.3f, enemy %.3f)\n", name, afterSkill,
              std::fabs(e - p), p, e);
}

}  // namespace

int main() {
  for (const char* model : {"Player_Garro", "Player_Athletic", "Player_Dummy"}) IdleOffsets(model);
  const struct {
    const char* trigger;
    float reach;
  } skills[] = {
      {"ChargePunch", 1.25f},     {"ContinuousPunch", 2.5f}, {"JumpHighKick", 0.75f},
      {"ReverseRollingKick", 2.f}, {"Upper", 0.5f},          {"JumpGroundPunch", 1.75f},
      {"JumpRollingKick", 1.25f}, {"BackJump", 0.5f},
  };
  for (const auto& s : skills) SkillHits(s.trigger, s.reach);
  Spacing("PlacedInsideEachOther", -0.1f, 0.1f, nullptr, nullptr);
  Spacing("PlacedExactlyLevel", 0.f, 0.f, nullptr, nullptr);
  Spacing("EnemyAtTheStageEdge", 11.7f, 11.9f, nullptr, nullptr);
  Spacing("PlayerRunsIntoTheEnemy", -2.f, 7.f, "Run", nullptr);
  Spacing("EnemyRunsIntoThePlayer", -8.f, 1.f, nullptr, "Run");
  return 0;
}
