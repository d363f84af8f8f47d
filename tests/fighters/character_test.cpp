// The fighters' level set-up and their keeping on the stage: falling off,
// facing, speed caps, the plane, trails, enemy spawn and attack timing.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

#include "fight_fixture.h"
#include "platform/log.h"
#include "progression/enemy_level_master.h"
#include "progression/master_data.h"
#include "util/TimeUtil.h"

namespace drawfight::testing {
namespace {

// Most tests build a FightFixture, which puts a player and an enemy on test rigs, then call one
// piece of the fighters' work and read what it left on the fighter, its rig or the level data. The
// fixture's optional arguments are the fighters' x places. Tests about timing set deltaTime by
// hand, so that one call is worth a known slice of game time, while longer actions run as routines
// stepped by StepUntil. The balance tables and the time scale are static and outlive a fixture, so
// tests that change them must not count on the fixture's end to undo it.
TEST(FighterSetUp, TakesItsFiguresAndResourcesFromTheTablesAndTheUserRecord) {
  FightFixture f;
  const auto* band = progression::MasterData::GetEnemyLevel(1);
  EXPECT_FLOAT_EQ(f.player->hp, progression::MasterData::playerHps.front().value);
  EXPECT_FLOAT_EQ(f.player->maxHp, f.player->hp);
  EXPECT_FLOAT_EQ(f.player->skill->defaultAttack, 2.f) << "the player's budget per window";
  EXPECT_FLOAT_EQ(f.enemy->skill->defaultAttack, static_cast<float>(band->combo));
  EXPECT_FLOAT_EQ(f.enemy->hp, band->hp) << "the default base HP of 10 gives the band's HP";
  EXPECT_EQ(f.player->direction, 1);
  EXPECT_EQ(f.enemy->direction, -1);
  EXPECT_EQ(f.PlayerRig().controllerPath, "Skills/SkillAnimator");
  EXPECT_EQ(f.PlayerRig().physicsMaterialPath, "Materials/SkillCharacter");
  EXPECT_EQ(f.player->humanoidKilledMaterial, "Players/Player_Killed");
  EXPECT_EQ(f.enemy->humanoidKilledMaterial, "Players/Player_Killed");
  EXPECT_EQ(f.PlayerRig().lineMaterial, "Players/Player_LineRenderer");
  EXPECT_EQ(f.EnemyRig().lineMaterial, "Enemies/Enemy_LineRenderer");
  EXPECT_EQ(f.player->humanoidMaterials, f.PlayerRig().materials) << "the look at level start is kept";
  for (size_t i = 0; i < f.PlayerRig().Trails().size(); ++i) EXPECT_FALSE(f.PlayerRig().TrailEmitting(i));
  EXPECT_EQ(f.player->skill->library().skills().size(), 36u) << "every template but the enemy-only one";
  EXPECT_EQ(f.enemy->skill->library().skills().size(), 37u) << "every template";
  EXPECT_TRUE(f.PlayerRig().initialized);
}

TEST(FighterSetUp, EnemyHpScalesItsBaseByTheBand) {
  FightFixture f;
  host::SceneObject& o = f.context->scene.CreateObject("Strong");
  Enemy& strong = o.AddComponent<Enemy>();
  // The rig goes in before StartLevel, the same order in which the real-rig level sets its
  // fighters up.
  strong.rig = std::make_unique<TestRig>(f, o, false);
  // Twice the default base of 10, so the band's 100 becomes 20 / 10 * 100 = 200.
  strong._maxHp = 20.f;
  // A copy, so raising its HP leaves the shared table as it was.
  progression::EnemyLevelMaster band = *progression::MasterData::GetEnemyLevel(1);
  band.hp = 100.f;
  host::ScopedExpectErrors missingHud;
  strong.StartLevel(f.data, band);
  EXPECT_FLOAT_EQ(strong.hp, 200.f);
  EXPECT_FLOAT_EQ(strong.maxHp, 200.f) << "the HP bar reads full";
  EXPECT_EQ(o.Position(), Enemy::kWaitingPosition) << "waits far above the stage until spawned";
}

TEST(FighterSetUp, EnemyOfABandWithoutTriggerRowsKeepsItsPauseAndNeverAttacks) {
  FightFixture f;
  host::SceneObject& o = f.context->scene.CreateObject("Idle");
  Enemy& idle = o.AddComponent<Enemy>();
  idle.rig = std::make_unique<TestRig>(f, o, false);
  // The band in the table (the fixture fills the tables afresh), as the
  // enemy reads it again at every attack decision.
  progression::EnemyLevelMaster& band = progression::MasterData::enemyLevels.front();
  // The band is a reference into the table, so the later lookups by the enemy see this name too; a
  // copy would change only what StartLevel is given.
  band.skillTriggerName = "NoSuchRows";
  {
    host::ScopedExpectErrors expected;
    idle.StartLevel(f.data, band);
  }
  // No attack row carries that name, so the lookup gives null and the pause stays at 1.5 s instead
  // of being drawn from a row.
  EXPECT_EQ(idle.EnemyAttack(), nullptr);
  EXPECT_FLOAT_EQ(idle.skillTriggerTime, 1.5f);
  idle.Spawn(f.data);
  f.data.level.enemy = &idle;
  // The first guard ended with its block, so the attack decisions need one of their own.
  host::ScopedExpectErrors expected;
  for (int i = 0; i < 200; ++i) EXPECT_FALSE(idle.GetSkill(f.data).has_value());
}

TEST(FighterSetUp, EnemyModelFollowsThePlayersModel) {
  EXPECT_EQ(EnemyModelFor("Player_Athletic"), "Enemy_Athletic");
  EXPECT_EQ(EnemyModelFor("Player_Dummy"), "Enemy_Dummy");
  EXPECT_EQ(EnemyModelFor("Player_Garro"), "Enemy_Garro");
  // The prefix is not simply swapped: a model without a counterpart gets Enemy_Garro, not
  // Enemy_Unknown.
  EXPECT_EQ(EnemyModelFor("Player_Unknown"), "Enemy_Garro");
}

struct FallCase {
  float y;
  bool falls;
};

class Falling : public ::testing::TestWithParam<FallCase> {};

TEST_P(Falling, BelowMinusThreeTheFighterIsOut) {
  FightFixture f;
  f.PlayerRig().PlaceBody({-2.f, GetParam().y, 0.f});
  f.player->ManualUpdate(f.data);
  EXPECT_EQ(f.player->killed, GetParam().falls);
  EXPECT_EQ(f.player->hp <= 0.f, GetParam().falls);
  if (GetParam().falls) {
    // Falling is read as the next state because the animator is still blending into it after a
    // single update.
    EXPECT_EQ(f.PlayerRig().Animator()->GetNextAnimatorStateInfo(0).name, "Falling");
  }
}

// The limit is strict: -3.01 is out, while exactly -3 still counts as on the stage.
INSTANTIATE_TEST_SUITE_P(Heights, Falling, ::testing::Values(FallCase{-3.01f, true}, FallCase{-3.f, false}, FallCase{0.f, false}));

// The player has no HP left but is not yet marked killed when the enemy drops below -3. The
// enemy's HP goes to 0 as well, so only the killed flags tell who lost. The parameterised suite is
// registered as Heights/Falling, which lets this plain test use the name Falling.
TEST(Falling, AnEnemyFallingAfterThePlayerLostPutsThePlayerOut) {
  FightFixture f;
  f.player->hp = 0.f;
  f.EnemyRig().PlaceBody({2.f, -3.5f, 0.f});
  f.enemy->ManualUpdate(f.data);
  EXPECT_TRUE(f.player->killed);
  EXPECT_FALSE(f.enemy->killed);
  EXPECT_FLOAT_EQ(f.enemy->hp, 0.f);
}

TEST(Plane, TheAnimatedBodyIsKeptAtZEqualsZero) {
  FightFixture f;
  // Placed 0.4 off the plane; a single update has to take out all of it, for the animated object
  // and the body alike.
  f.PlayerRig().PlaceBody({-2.f, 0.05f, 0.4f});
  f.player->ManualUpdate(f.data);
  EXPECT_FLOAT_EQ(f.PlayerRig().AnimatorObject()->Position().z, 0.f);
  EXPECT_FLOAT_EQ(f.PlayerRig().BodyPosition().z, 0.f);
}

struct FacingCase {
  float playerX, enemyX;
  int playerDirection, enemyDirection;
};

class Facing : public ::testing::TestWithParam<FacingCase> {};

TEST_P(Facing, EachFacesTheOther) {
  const FacingCase& c = GetParam();
  FightFixture f(c.playerX, c.enemyX);
  // A ratio of 1 completes the turn in this one call, so the forward vectors can be compared with
  // the final directions.
  f.player->UpdateDirection(f.data, 1.f);
  f.enemy->UpdateDirection(f.data, 1.f);
  EXPECT_EQ(f.player->direction, c.playerDirection);
  EXPECT_EQ(f.enemy->direction, c.enemyDirection);
  // Yaw 90° turns the model's +z to +x, 270° to -x.
  EXPECT_NEAR(f.PlayerRig().AnimatorObject()->Forward().x, static_cast<float>(c.playerDirection), 1e-4f);
  EXPECT_NEAR(f.EnemyRig().AnimatorObject()->Forward().x, static_cast<float>(c.enemyDirection), 1e-4f);
}

// The last row is the tie: with both at x = 1 the player gets -1 and the enemy 1, so they still
// face opposite ways.
INSTANTIATE_TEST_SUITE_P(Places, Facing,
                         ::testing::Values(FacingCase{-2.f, 2.f, 1, -1}, FacingCase{3.f, -1.f, -1, 1},
                                           FacingCase{1.f, 1.f, -1, 1}));

// Every clip is written for a fighter facing +x and strikes with its right
// side, the side towards the camera (+z). A fighter facing -x has to look like
// that fighter in a mirror standing across the fight (x reflected, z kept);
// turned round without mirroring it would strike with its far-side limbs.
TEST(Facing, AFighterFacingMinusXIsTheMirrorImageOfOneFacingPlusX) {
  using host::HumanBone;
  // Each pair is a bone of the player and the enemy bone that should mirror it; the head is its
  // own twin.
  const std::vector<std::pair<HumanBone, HumanBone>> twins{{HumanBone::LeftHand, HumanBone::RightHand},
                                                          {HumanBone::RightHand, HumanBone::LeftHand},
                                                          {HumanBone::LeftFoot, HumanBone::RightFoot},
                                                          {HumanBone::RightFoot, HumanBone::LeftFoot},
                                                          {HumanBone::Head, HumanBone::Head}};
  for (const char* state : {"ジャンプハイキック", "ためパンチ", "旋風脚", "Idle"}) {
    SCOPED_TRACE(state);
    FightFixture f(-2.f, 2.f);
    f.player->UpdateDirection(f.data, 1.f);
    f.enemy->UpdateDirection(f.data, 1.f);
    ASSERT_EQ(-1, f.enemy->direction);
    for (TestRig* rig : {&f.PlayerRig(), &f.EnemyRig()}) {
      // Both rigs are put at the same 45% of the clip, and animating by 0 s poses the bones
      // without moving the clip on.
      rig->Animator()->Play(state, 0, 0.45f);
      rig->Animate(0.f);
    }
    // Offsets from each body take out the places at -2 and 2, leaving only the pose to compare.
    const glm::vec3 playerBody = f.PlayerRig().BodyPosition();
    const glm::vec3 enemyBody = f.EnemyRig().BodyPosition();
    for (const auto& [bone, twin] : twins) {
      const glm::vec3 p = f.PlayerRig().BoneTarget(bone)->Position() - playerBody;
      const glm::vec3 e = f.EnemyRig().BoneTarget(twin)->Position() - enemyBody;
      // A hand 0.5 ahead of the player at +x must be 0.5 ahead of the enemy at -x, with the same
      // z. Turning the enemy by 180 degrees without mirroring would give the right x but the
      // opposite z.
      EXPECT_NEAR(-p.x, e.x, 1e-3f) << static_cast<int>(bone);
      EXPECT_NEAR(p.y, e.y, 1e-3f) << static_cast<int>(bone);
      EXPECT_NEAR(p.z, e.z, 1e-3f) << static_cast<int>(bone) << ": on the other side of the body";
    }
  }
}

// The enemy's demonstration stroke starts at the limb that strikes: a
// trigger written for the right foot starts, facing -x, at the left foot.
TEST(Facing, ATriggersLimbIsItsTwinWhileFacingMinusX) {
  FightFixture f(-2.f, 2.f);
  const std::vector<std::pair<BoneType, BoneType>> cases{{BoneType::RightFoot, BoneType::LeftFoot},
                                                         {BoneType::LeftHand, BoneType::RightHand},
                                                         {BoneType::Body, BoneType::Body}};
  for (const auto& [limb, mirrored] : cases) {
    EXPECT_EQ(limb, f.player->FacingLimb(limb));
    EXPECT_EQ(mirrored, f.enemy->FacingLimb(limb));
  }
  // The direction drives both the animator's mirroring and the choice of limb; if only one of them
  // changed, a stroke would start at the limb that does not strike.
  f.player->SetDirection(-1);
  EXPECT_TRUE(f.PlayerRig().Animator()->mirror);
  EXPECT_EQ(BoneType::LeftFoot, f.player->FacingLimb(BoneType::RightFoot));
  f.player->SetDirection(1);
  EXPECT_FALSE(f.PlayerRig().Animator()->mirror);
}

TEST(Facing, BelowARatioOfOneThePlayerTurnsGradually) {
  FightFixture f(3.f, -1.f);  // the enemy is behind the player
  f.context->time.deltaTime = 1.f / 60.f;
  f.player->UpdateDirection(f.data, 0.5f);
  const float x = f.PlayerRig().AnimatorObject()->Forward().x;
  // The logical direction changes at once; only the visible turn lags, so the forward x lies
  // strictly between 1 and -1.
  EXPECT_EQ(f.player->direction, -1);
  EXPECT_GT(x, -1.f + 1e-3f) << "not snapped";
  EXPECT_LT(x, 1.f - 1e-3f) << "but on its way";
}

TEST(SpeedCap, ADynamicBodyIsCutToFiveAKinematicOneNever) {
  FightFixture f;
  f.PlayerRig().SetVelocity({7.f, 0.f, 0.f});
  f.player->ManualFixedUpdate(f.data);
  EXPECT_NEAR(glm::length(f.PlayerRig().Velocity()), 5.f, 1e-4f);
  EXPECT_NEAR(f.PlayerRig().Velocity().x, 5.f, 1e-4f) << "direction kept";

  // The length of (3, 4, 0) is exactly 5, so this sits on the limit and must pass through
  // unchanged.
  f.PlayerRig().SetVelocity({3.f, 4.f, 0.f});
  f.player->ManualFixedUpdate(f.data);
  EXPECT_NEAR(f.PlayerRig().Velocity().x, 3.f, 1e-4f) << "5 is allowed";

  f.PlayerRig().SetKinematic(true);
  const glm::vec3 before = f.PlayerRig().Velocity();
  // With a cap of 0 any speed is too high, yet the kinematic body's velocity must read the same
  // after the step.
  f.player->maxVelocity = 0.f;
  f.player->ManualFixedUpdate(f.data);
  EXPECT_EQ(f.PlayerRig().Velocity(), before);
}

struct TrailCase {
  int effectVersion;
  const char* skill;
  std::vector<const char*> on;
};

class Trails : public ::testing::TestWithParam<TrailCase> {};

TEST_P(Trails, SwitchOnByTheSkillsLimb) {
  FightFixture f;
  f.data.user.effectVersion = GetParam().effectVersion;
  f.player->OnBeginSKill(f.data, *f.player->skill->GetSkill(GetParam().skill));
  const auto& trails = f.PlayerRig().Trails();
  for (size_t i = 0; i < trails.size(); ++i) {
    bool expected = false;
    // A trail is expected on if its name is in the list and off otherwise, so an empty list
    // demands that all of them stay off.
    for (const char* name : GetParam().on) expected |= trails[i].name == name;
    EXPECT_EQ(f.PlayerRig().TrailEmitting(i), expected) << trails[i].name;
  }
}

// The last two rows repeat the skills of the first two: the same limbs light no trail under effect
// versions 0 and 4.
INSTANTIATE_TEST_SUITE_P(
    Versions, Trails,
    ::testing::Values(TrailCase{1, "ためパンチ", {"Hand_L_Trail", "Hand_R_Trail"}},
                      TrailCase{3, "走る", {"Foot_L_Trail", "Foot_R_Trail"}}, TrailCase{0, "ためパンチ", {}},
                      TrailCase{4, "走る", {}}));

TEST(DriveProfile, StiffensForASkillAndRelaxesAfter) {
  FightFixture f;
  const auto skill = f.player->skill->GetSkill("走る");
  f.player->OnBeginSKill(f.data, *skill);
  EXPECT_EQ(f.PlayerRig().rotationForce, FLT_MAX);
  EXPECT_EQ(f.PlayerRig().solverIterations, 16);
  f.player->OnEndSkill(f.data);
  EXPECT_EQ(f.PlayerRig().rotationForce, 200.f);
  EXPECT_EQ(f.PlayerRig().solverIterations, 8);

  f.data.user.physicsVersion = "Auto";
  // Set to 3, a value that neither the skill profile (16) nor the relaxed one (8) uses, so a write
  // to it would show.
  f.PlayerRig().solverIterations = 3;
  f.player->OnBeginSKill(f.data, *skill);
  EXPECT_EQ(f.PlayerRig().rotationForce, 1000.f);
  EXPECT_EQ(f.PlayerRig().solverIterations, 3) << "the engine's own stepping keeps its iterations";
}

TEST(EnemySpawn, ARandomSpawnLandsThreeToSixUnitsFromThePlayer) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    FightFixture f(0.f, 4.f);
    // Seeded before Spawn draws its place, so each of the twenty places can be reproduced from its
    // seed.
    f.context->random.Seed(seed);
    f.enemy->_randomSpawn = true;
    f.enemy->Spawn(f.data);
    const glm::vec3 p = f.enemy->Object().Position();
    // The player stands at x = 0, so the size of x is the distance, whichever side the enemy lands
    // on.
    const float d = std::abs(p.x);
    // The place must also be a whole number: -4 passes, 4.5 does not.
    EXPECT_TRUE(d >= 3.f && d <= 6.f && p.x == std::floor(p.x)) << p.x;
    EXPECT_FLOAT_EQ(p.y, 5.f);
    EXPECT_FALSE(f.enemy->killed);
  }
}

TEST(EnemyTiming, ThePauseCountsDownInGameTimeAndNotDuringTheTutorial) {
  FightFixture f;
  f.enemy->skillTriggerTime = 1.5f;
  f.data.level.tutorial = true;
  f.context->time.deltaTime = 1.f / 60.f;
  // GetSkill itself counts the pause down. 300 calls at 1/60 s make 5 s, well past the 1.5 s
  // pause, so only the tutorial flag holds it.
  for (int i = 0; i < 300; ++i) EXPECT_FALSE(f.enemy->GetSkill(f.data));
  EXPECT_FLOAT_EQ(f.enemy->skillTriggerTime, 1.5f);

  f.data.level.tutorial = false;
  // Drawing slows the game to 5%: 1.5 s of game time is 30 s of real time.
  f.context->time.deltaTime = 0.05f / 60.f;
  // Each call takes 0.05 / 60 s off the pause, so 1.5 s lasts 1.5 * 60 / 0.05 = 1800 calls; the
  // limit of 5000 ends the loop if no attack ever comes.
  int frames = 0;
  while (!f.enemy->GetSkill(f.data) && frames < 5000) ++frames;
  // Two calls either way allow for rounding over so many small subtractions and for the call on
  // which the pause runs out.
  EXPECT_NEAR(frames, 1800, 2);
}

TEST(EnemyTiming, AnAttackRestartsTheIdlePauseAndAHitTheDamagePause) {
  FightFixture f(-2.f, 4.f);
  // With no pause left, the very next GetSkill has to give a trigger.
  f.enemy->skillTriggerTime = 0.f;
  auto trigger = f.enemy->GetSkill(f.data);
  ASSERT_TRUE(trigger);
  f.enemy->coSkill = util::StartRoutine(f.enemy->CoPlaySkill(f.data, *trigger, true));
  // Already counted with no frame stepped, because starting the routine runs it up to its first
  // wait.
  EXPECT_EQ(f.enemy->attackCount, 1);
  EXPECT_FALSE(f.EnemyRig().LinePoints().empty()) << "the stroke is telegraphed";
  const auto line = f.EnemyRig().LinePoints();
  // The slot empties when the skill routine ends; the new pause and the cleared stroke are read
  // only after that.
  f.StepUntil([&] { return !f.enemy->coSkill; }, 600);
  const auto* row = f.enemy->EnemyAttack();
  ASSERT_NE(row, nullptr);
  EXPECT_GE(f.enemy->skillTriggerTime, row->idleMinTime);
  EXPECT_LE(f.enemy->skillTriggerTime, row->idleMaxTime);
  EXPECT_TRUE(f.EnemyRig().LinePoints().empty());

  f.enemy->skillTriggerTime = 0.1f;
  AttackData hit;
  hit.damage = 0.01f;
  hit.skill = f.player->skill->GetSkill("走る");
  f.enemy->coDamege = util::StartRoutine(f.enemy->CoDamage(f.data, hit));
  // The row is fetched anew after the hit, so the pause is checked against the row that applies
  // now.
  row = f.enemy->EnemyAttack();
  EXPECT_EQ(f.enemy->damageCount, 1);
  EXPECT_GE(f.enemy->skillTriggerTime, row->damageMinTime);
  EXPECT_LE(f.enemy->skillTriggerTime, row->damageMaxTime);
  EXPECT_TRUE(f.enemy->coDamageMotion);
  EXPECT_TRUE(f.enemy->coDamageMaterial);
  // The time scale is static and would carry over into later tests, so it is left at 1.
  util::TimeUtil::SetTimeScale(1.f);
}

// The HUD and the level reach the fighters only through the hooks each
// fighter is handed: a finished run's hooks (and what they captured) are
// never called by the fighters of a later run.
TEST(FighterHooks, AFighterCallsOnlyTheHooksItWasHanded) {
  // Declared outside the block, so that the count and the hook's reference to it outlive the first
  // run.
  int shown = 0;
  {
    FightFixture first;
    first.player->hooks.showSkill = [&shown](Data&, const progression::SkillMaster&) { ++shown; };
    first.StartPlayerSkill(first.Trigger("ChargePunch"));
    // StepUntil gives the number of frames it took, so a result below the limit of 60 means the
    // hook was called in time.
    EXPECT_LT(first.StepUntil([&] { return shown > 0; }, 60), 60) << "the performed skill is shown";
  }
  EXPECT_EQ(shown, 1);
  FightFixture second;
  // The same skill as in the first run, played to its end: a hook left over from that run would
  // raise the count to 2.
  second.StartPlayerSkill(second.Trigger("ChargePunch"));
  second.StepUntil([&] { return !second.player->coSkill; }, 600);
  EXPECT_EQ(shown, 1) << "a later run's fighter has no hook of the finished run";
}

// Every boot clears and refills the balance tables; an enemy that outlives
// the old rows (the level standing until the end of the boot's frame, or a
// table set switched in between) must read the refilled rows by their keys,
// or nothing, never the freed rows.
TEST(EnemyRows, AReloadOfTheTablesIsReadByKeyNeverThroughTheFreedRows) {
  FightFixture f;
  ASSERT_NE(f.enemy->EnemyLevel(), nullptr);
  // The key is copied out as a number, since the row it comes from is gone after the reload.
  const int bandKey = f.enemy->EnemyLevel()->level;
  ASSERT_EQ(bandKey, 5) << "the first band of the default table";

  // A table set that has a band with the same key, with other figures.
  progression::MasterData::Load(progression::MasterData::kToralMaster, {});
  const progression::EnemyLevelMaster* band = f.enemy->EnemyLevel();
  ASSERT_NE(band, nullptr);
  const auto& bands = progression::MasterData::enemyLevels;
  // The pointer has to lie within the vector's present storage; equal figures alone would not show
  // which row was read.
  EXPECT_TRUE(band >= bands.data() && band < bands.data() + bands.size()) << "a row of the refilled table";
  EXPECT_EQ(band->level, bandKey);
  EXPECT_FLOAT_EQ(band->attack, progression::MasterData::FindEnemyLevel(bandKey)->attack);
  const progression::EnemyAttackMaster* row = f.enemy->EnemyAttack();
  ASSERT_NE(row, nullptr);
  const auto& rows = progression::MasterData::enemySkillTriggers;
  EXPECT_TRUE(row >= rows.data() && row < rows.data() + rows.size()) << "a row of the refilled table";

  // A table set without that band: the enemy finds no band and never attacks.
  progression::MasterData::Load(progression::MasterData::kToralMaster2, {});
  EXPECT_EQ(f.enemy->EnemyLevel(), nullptr);
  f.enemy->Spawn(f.data);
  // Spawned and with no pause left, so the missing band is what keeps the enemy from attacking.
  f.enemy->skillTriggerTime = 0.f;
  EXPECT_FALSE(f.enemy->GetSkill(f.data).has_value());
  // The tables are static, so the default set is put back for whatever runs next.
  progression::MasterData::Load("Default", {});
}

// Recognition links the winning template to its skill row; the enemy-only
// double punch has none, and a later stroke keeps the earlier link.
TEST(Recognition, LinksTheWinningTemplateToItsSkillRow) {
  FightFixture f;
  SkillManager& library = *f.enemy->skill;  // an enemy holds all ten skills
  // Turns grid steps into half units on the z = 0 plane: (4, 0) becomes (2.0, 0, 0).
  auto grid = [](const std::vector<std::pair<int, int>>& points) {
    std::vector<glm::vec3> out;
    for (const auto& [x, y] : points) out.emplace_back(0.5f * x, 0.5f * y, 0.f);
    return out;
  };
  struct Case {
    std::vector<glm::vec3> stroke;
    BoneType marker;
    const char* key;
    bool hasRow;
  };
  // The first stroke runs straight out to x = 2.0. The second goes out to 2.5, back to 1.0 and out
  // to 2.5 again, and its template has no skill row to link to.
  const std::vector<Case> cases{
      {grid({{1, 0}, {2, 0}, {3, 0}, {4, 0}}), BoneType::RightFoot, "走る", true},
      {grid({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}),
       BoneType::LeftHand, "ダブルパンチ", false},
  };
  // Keeps both results, so the first link can be looked at again after the second stroke has been
  // recognised.
  std::vector<std::shared_ptr<SkillData>> chosen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // This overload matches a stroke and its marker and sets the link on the winner; the one
    // taking a name, used at the end, only looks a template up.
    std::shared_ptr<SkillData> skill = library.GetSkill(c.stroke, c.marker);
    ASSERT_NE(nullptr, skill);
    EXPECT_EQ(c.key, skill->animationName);
    EXPECT_EQ(c.hasRow ? progression::MasterData::FindSkill(c.key) : nullptr, skill->skillMaster);
    chosen.push_back(skill);
  }
  ASSERT_NE(nullptr, chosen[0]->skillMaster);
  EXPECT_EQ("走る", chosen[0]->skillMaster->skillName);
  // Templates that never won stay unlinked.
  EXPECT_EQ(nullptr, library.GetSkill("アッパー")->skillMaster);
}

}  // namespace
}  // namespace drawfight::testing
