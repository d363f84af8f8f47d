// Contacts that become hits, the reactions a hit plays and the knock-out.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fight_fixture.h"
#include "progression/enemy_level_master.h"
#include "util/TimeUtil.h"

namespace drawfight::testing {
namespace {

using host::HumanBone;

// ------------------------------------------------------ contact handlers

struct PlayerContactCase {
  // Becomes the test's name suffix, so it must be unique and plain alphanumeric.
  const char* name;
  HumanBone enemyPart;   // the enemy's bone that is touched
  // When false, SetAttackBone is not called and the foot keeps whatever layer the level start left
  // it on.
  bool attackLayer;      // the player's foot is on the attack layer
  // Written to skill->attackCount; 0 is a closed window.
  float budget;          // the player's hit budget
  bool playerKilled;
  // The expected outcome: exactly one pending hit, or none.
  bool counts;
};

void PrintTo(const PlayerContactCase& c, std::ostream* os) { *os << c.name; }

// The first row meets every condition, and each later row changes a single input of it, so a
// failing row names the condition that broke. Keep that pattern when adding rows.
const PlayerContactCase kPlayerContacts[] = {
    {"SpineCounts", HumanBone::Spine, true, 2.f, false, true},
    {"HandRestsOnTheHumanoidLayer", HumanBone::LeftHand, true, 2.f, false, false},
    {"FootAtRest", HumanBone::Spine, false, 2.f, false, false},
    {"ClosedWindow", HumanBone::Spine, true, 0.f, false, false},
    {"KnockedOutPlayer", HumanBone::Spine, true, 2.f, true, false},
};

class PlayerContact : public ::testing::TestWithParam<PlayerContactCase> {};

TEST_P(PlayerContact, BecomesAPendingHitOnlyFromAnArmedAttackBoneOnTheEnemysPuppet) {
  const PlayerContactCase& c = GetParam();
  FightFixture f;
  if (c.attackLayer) f.player->skill->SetAttackBone({HumanBone::RightFoot});
  f.player->skill->attackCount = c.budget;
  f.player->killed = c.playerKilled;
  host::SceneObject& foot = *f.PlayerRig().BoneObject(HumanBone::RightFoot);
  host::SceneObject& part = *f.EnemyRig().BoneObject(c.enemyPart);

  // Calls the handler directly instead of causing a physics contact. No frame runs, so ResolveHits
  // cannot consume the pending hit before it is inspected.
  f.PlayerRig().puppetHandler(foot, part);

  // Fatal on purpose: front() below must not be reached with an empty list.
  ASSERT_EQ(f.data.level.playerAttacks.size(), c.counts ? 1u : 0u);
  if (!c.counts) return;
  const AttackData& hit = f.data.level.playerAttacks.front();
  EXPECT_EQ(hit.fromCharacter.Get(), f.player);
  EXPECT_EQ(hit.fromHit.Get(), &foot);
  EXPECT_EQ(hit.toCharacter.Get(), f.enemy);
  EXPECT_EQ(hit.toHit.Get(), &part);
  EXPECT_GT(hit.damage, 0.f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerContact, ::testing::ValuesIn(kPlayerContacts),
                         [](const ::testing::TestParamInfo<PlayerContactCase>& info) { return std::string(info.param.name); });

TEST(EnemyContact, CountsOnAnyPartOfThePlayerWhileTheEnemysWindowIsOpen) {
  FightFixture f;
  f.enemy->skill->SetAttackBone({HumanBone::RightHand});
  // The budget is 1, yet all three contacts below are expected to be queued, so queuing a hit must
  // not spend the budget.
  f.enemy->skill->attackCount = 1.f;
  host::SceneObject& fist = *f.EnemyRig().BoneObject(HumanBone::RightHand);
  for (host::SceneObject* part : {f.PlayerRig().AnimatorObject(), f.PlayerRig().BoneObject(HumanBone::LeftFoot),
                                  f.PlayerRig().BoneObject(HumanBone::Head)})
    f.PlayerRig().bodyHandler(*part, fist);
  EXPECT_EQ(f.data.level.enemyAttacks.size(), 3u);
  for (const AttackData& hit : f.data.level.enemyAttacks) {
    EXPECT_EQ(hit.fromCharacter.Get(), f.enemy);
    // An enemy's damage comes from its level row, not from the skill that was set up.
    EXPECT_FLOAT_EQ(hit.damage, f.enemy->EnemyLevel()->attack);
  }

  // Emptied once for both refusals that follow. The window is opened again before the enemy is
  // marked killed, so each contact is refused for one reason only.
  f.data.level.enemyAttacks.clear();
  f.enemy->skill->attackCount = 0.f;
  f.PlayerRig().bodyHandler(*f.PlayerRig().AnimatorObject(), fist);
  f.enemy->skill->attackCount = 1.f;
  f.enemy->killed = true;
  f.PlayerRig().bodyHandler(*f.PlayerRig().AnimatorObject(), fist);
  EXPECT_TRUE(f.data.level.enemyAttacks.empty()) << "a closed window or a knocked-out enemy does not hit";
}

// ------------------------------------------------------------- reactions

/// A hit on the player as hit resolution applies it, from a skill whose
/// reaction is `reaction`.
void HitPlayer(FightFixture& f, const std::string& reaction, float damage) {
  // A copy, so that the changed reaction belongs to this hit alone and the enemy's own skill data
  // stays as loaded.
  auto skill = std::make_shared<SkillData>(*f.enemy->skill->GetSkill("ためパンチ"));
  skill->damageAnimation = reaction;
  AttackData attack;
  // Stamped with the present, so the hit is too young on the first step (1/60 s, about 0.017 s)
  // and is accepted on the second (about 0.033 s), once 0.02 s have passed.
  attack.startAt = f.context->Wall().Now();
  attack.fromCharacter = f.enemy;
  attack.fromHit = f.EnemyRig().BoneObject(HumanBone::RightHand);
  attack.toCharacter = f.player;
  attack.toHit = f.PlayerRig().AnimatorObject();
  attack.skill = skill;
  attack.damage = damage;
  f.data.level.enemyAttacks.push_back(attack);
  // Enemy hits wait 0.02 s of wall time before they are applied.
  f.StepUntil([&] { return f.player->coDamege != nullptr; }, 10);
  ASSERT_TRUE(f.player->coDamege);
}

struct ReactionCase {
  const char* reaction;
  // When false, the hit still costs health and flashes, but the victim neither changes to the
  // reaction state nor gains speed.
  bool moves;   // a reaction motion plays (state, knock-away velocity)
  bool lies;    // the capsule lies down for a while
};

void PrintTo(const ReactionCase& c, std::ostream* os) { *os << c.reaction; }

class Reaction : public ::testing::TestWithParam<ReactionCase> {};

TEST_P(Reaction, FlashesAndKnocksTheVictimAwayFromItsFacing) {
  const ReactionCase& c = GetParam();
  // The player stands left of the enemy and faces +x, so being knocked away means a negative x
  // velocity.
  FightFixture f(-2.f, 0.f);
  f.Steps(10);
  const float hp = f.player->hp;
  HitPlayer(f, c.reaction, 1.f);
  EXPECT_FLOAT_EQ(f.player->hp, hp - 1.f);
  // Checked in the frame the damage routine starts, while the flash is still on.
  EXPECT_EQ(f.PlayerRig().materials[0][0], Character::kKilledMaterial) << "the damage flash";

  // Past the hit stop (0.1 s of real time).
  f.Steps(8);
  // During a cross-fade the reaction is the next state, not yet the current one. Without a
  // transition the next state has no name and the current one is taken, so the check does not
  // depend on how far the blend has got.
  const auto& animator = *f.PlayerRig().Animator();
  const std::string aimed(animator.GetNextAnimatorStateInfo(0).name.empty()
                              ? animator.GetCurrentAnimatorStateInfo(0).name
                              : animator.GetNextAnimatorStateInfo(0).name);
  if (c.moves) {
    EXPECT_EQ(aimed, c.reaction);
    EXPECT_LT(f.PlayerRig().Velocity().x, -1.f) << "knocked towards -x, away from the way it faces";
  } else {
    EXPECT_NE(aimed, c.reaction);
    EXPECT_NEAR(f.PlayerRig().Velocity().x, 0.f, 0.1f) << "no knock-back";
  }
  EXPECT_FLOAT_EQ(f.PlayerRig().capsuleHeight, c.lies ? Character::kLyingHeight : Character::kStandingHeight);

  // The flash lasts 0.5 s of game time; the routine ends within 3 s after the reactions.
  f.Steps(60);
  // At normal speed 30 frames would cover the flash, but the slow motion started by the hit
  // stretches game time, hence the 60 frames.
  EXPECT_EQ(f.PlayerRig().materials[0][0], "Materials/Skin");
  f.StepUntil([&] { return !f.player->coDamege; }, 600);
  EXPECT_FALSE(f.player->coDamege);
  EXPECT_FLOAT_EQ(f.PlayerRig().capsuleHeight, Character::kStandingHeight);
  EXPECT_FALSE(f.player->killed);
}

INSTANTIATE_TEST_SUITE_P(States, Reaction,
                         ::testing::Values(ReactionCase{"ダメージ1", true, false}, ReactionCase{"ダメージ2", true, true},
                                           ReactionCase{"ダメージノックバック", false, false}),
                         [](const ::testing::TestParamInfo<ReactionCase>& info) {
                           // GoogleTest accepts only ASCII letters and digits in these names, so
                           // the reaction strings cannot be used. The names follow the order of
                           // the values above: a reaction inserted there needs its name at the
                           // same index.
                           return std::string(info.index == 0 ? "Damage1" : info.index == 1 ? "Damage2" : "KnockBack");
                         });

TEST(Reaction, AHitHidesTheTrailsUntilTheNextSkillShowsItsLimbs) {
  FightFixture f(-2.f, 6.f);
  HitPlayer(f, "ダメージ1", 1.f);
  for (size_t i = 0; i < f.PlayerRig().Trails().size(); ++i) EXPECT_FALSE(f.PlayerRig().trailVisible[i]);
  f.StepUntil([&] { return !f.player->coDamege; }, 600);

  f.StartPlayerSkill(f.Trigger("ChargePunch"));
  const auto& trails = f.PlayerRig().Trails();
  for (size_t i = 0; i < trails.size(); ++i) {
    // The charge punch is expected to switch on exactly the two hand trails; those of the feet and
    // the body must be off.
    const bool hand = trails[i].name == "Hand_L_Trail" || trails[i].name == "Hand_R_Trail";
    EXPECT_EQ(f.PlayerRig().trailOn[i], hand) << trails[i].name;
    // The hit above hid every trail, so a visible hand trail proves that the skill showed it
    // again. Whether the other trails are visible is left open.
    if (hand) {
      EXPECT_TRUE(f.PlayerRig().trailVisible[i]) << trails[i].name;
    }
  }
}

// ------------------------------------------------------------- knock-out

TEST(KnockOut, AHitToExactlyZeroLaysThePlayerDownLimpForGood) {
  FightFixture f(-2.f, 0.f);
  f.Steps(10);
  // Damage equal to the remaining health tests the boundary: 0 already counts as beaten, not only
  // values below it.
  HitPlayer(f, "ダメージ1", f.player->hp);
  EXPECT_FLOAT_EQ(f.player->hp, 0.f);
  EXPECT_FALSE(f.player->killed) << "set when the knock-out has played";
  const auto& animator = *f.PlayerRig().Animator();
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).name, "Garro_RPG_Fighter_Hit_Knockdown_edit");
  EXPECT_FLOAT_EQ(animator.speed, 0.5f);

  f.StepUntil([&] { return !f.player->coDamege; }, 600);
  EXPECT_TRUE(f.player->killed);
  EXPECT_FLOAT_EQ(f.PlayerRig().rotationSpring, 0.f);
  EXPECT_FALSE(f.PlayerRig().followEnabled);
  for (const auto& set : f.PlayerRig().materials)
    for (const auto& m : set) EXPECT_EQ(m, Character::kKilledMaterial);
  // 120 frames are 2 s, well beyond the 0.5 s of an ordinary damage flash, so a late restore of
  // the skin would be noticed.
  f.Steps(120);
  EXPECT_EQ(f.PlayerRig().materials[0][0], Character::kKilledMaterial) << "the knocked-out look stays";
}

TEST(KnockOut, AnEnemyIsOutOnlyAfterItsKnockOutHasPlayed) {
  // Starts the damage routine directly, without going through the pending hits, so the player's
  // Attack call and the slow motion of ResolveHits play no part here.
  FightFixture f(-2.f, 0.f);
  AttackData attack;
  attack.fromCharacter = f.player;
  attack.toCharacter = f.enemy;
  attack.skill = f.player->skill->GetSkill("ためパンチ");
  // One point more than the enemy has, the case of health going past zero.
  attack.damage = f.enemy->hp + 1.f;
  f.enemy->coDamege = util::StartRoutine(f.enemy->CoDamage(f.data, attack));
  EXPECT_FALSE(f.enemy->killed);
  // Asked while killed is still false, so the refusal has to come from something other than that
  // flag.
  EXPECT_FALSE(f.enemy->GetSkill(f.data)) << "a beaten enemy does not attack";
  f.StepUntil([&] { return !f.enemy->coDamege; }, 600);
  EXPECT_TRUE(f.enemy->killed);
  EXPECT_FALSE(f.EnemyRig().followEnabled);
  // The scale is set through a static call, so a changed value could carry over into the next
  // test.
  util::TimeUtil::SetTimeScale(1.f);
}

}  // namespace
}  // namespace drawfight::testing
