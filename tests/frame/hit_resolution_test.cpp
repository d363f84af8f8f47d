// The one hit of a frame, through the real frame loop: pending hits are put
// where the contact handlers put them, then a frame runs.
#include <gtest/gtest.h>

#include "frame/MainManager.h"
#include "tests/frame/game_fixture.h"
#include "util/TimeUtil.h"

namespace drawfight::testing {
namespace {

// Each test starts in a level that is already being played. The level number is a member read in
// SetUp, which GoogleTest calls after the constructor, so a derived fixture can choose another
// level in its constructor.
class HitResolution : public GameFixture {
 protected:
  void SetUp() override {
    GameOptions options;
    options.firstLevel = level;
    Boot(options);
    RunUntilPlaying();
  }
  // Counts hits stamped with exactly this frame, so hits of earlier frames don't disturb the
  // result. The comparison adds 1 or 0.
  size_t HitsInFrame(std::int64_t frame) const {
    size_t n = 0;
    for (const StampedEvent& e : events) n += e.type == game_event::kHit && e.frame == frame;
    return n;
  }
  int level = 1;
};

// Three contacts in one frame cost the enemy 1 hit point, not 3, and pay 100 coins once. The list
// must be empty afterwards, or the two spare contacts would land in later frames.
TEST_F(HitResolution, SeveralPlayerContactsLandOneHit) {
  Enemy& enemy = TheEnemy();
  const float hp = enemy.hp;
  const int coins = D().user.coin;
  for (int i = 0; i < 3; ++i) D().level.playerAttacks.push_back(Hit(ThePlayer(), enemy));
  Frame();
  EXPECT_EQ(HitsInFrame(context->time.frameCount), 1u);
  EXPECT_FLOAT_EQ(enemy.hp, hp - 1.f);
  EXPECT_EQ(D().user.coin, coins + 100);
  EXPECT_TRUE(D().level.playerAttacks.empty());
}

TEST_F(HitResolution, PlayerHitBeatsAnEnemyHitOfTheSameFrame) {
  Player& player = ThePlayer();
  Enemy& enemy = TheEnemy();
  const float playerHp = player.hp;
  const float enemyHp = enemy.hp;
  D().level.enemyAttacks.push_back(Hit(enemy, player, 1.0));
  D().level.playerAttacks.push_back(Hit(player, enemy));
  Frame();
  EXPECT_FLOAT_EQ(enemy.hp, enemyHp - 1.f);
  EXPECT_TRUE(D().level.enemyAttacks.empty()) << "the player's hit cancels the enemy's";
  // A second frame shows that the enemy's hit was dropped and not merely put off.
  Frame();
  EXPECT_FLOAT_EQ(player.hp, playerHp);
}

// The limit is 0.02 s. After one frame the hit is about 0.0167 s old and waits; after two it is
// about 0.0333 s old and lands.
TEST_F(HitResolution, EnemyHitYoungerThanTwoHundredthsWaits) {
  Player& player = ThePlayer();
  const float hp = player.hp;
  D().level.enemyAttacks.push_back(Hit(TheEnemy(), player));
  Frame();  // the frame's clock moves first: 1/60 s old, too young
  EXPECT_FLOAT_EQ(player.hp, hp);
  ASSERT_EQ(D().level.enemyAttacks.size(), 1u) << "a young enemy hit is kept for the next frame";
  Frame();  // 2/60 s old
  EXPECT_FLOAT_EQ(player.hp, hp - 1.f);
  EXPECT_TRUE(D().level.enemyAttacks.empty());
}

TEST_F(HitResolution, BeatenEnemiesTakeNoHitAndPayNoCoins) {
  struct Case {
    const char* name;
    float hp;
    bool killed;
  };
  // Either sign of defeat is enough alone: 0 hit points without the killed flag, or the flag with
  // 5 points left. Both fields are set in each pass, so reusing the same enemy is harmless.
  for (const Case& c : {Case{"no hit points", 0.f, false}, Case{"knocked out", 5.f, true}}) {
    SCOPED_TRACE(c.name);
    Enemy& enemy = TheEnemy();
    enemy.hp = c.hp;
    enemy.killed = c.killed;
    const int coins = D().user.coin;
    const size_t hits = EventsOf(game_event::kHit).size();
    D().level.playerAttacks.push_back(Hit(ThePlayer(), enemy));
    Frame();
    EXPECT_EQ(D().user.coin, coins);
    EXPECT_EQ(EventsOf(game_event::kHit).size(), hits);
    // The refused hit is used up as well, not kept for a later frame.
    EXPECT_TRUE(D().level.playerAttacks.empty());
  }
}

TEST_F(HitResolution, PausedGameKeepsItsPhysicsBacklog) {
  int steps = 0;
  GameWiring& wiring = session->Main().wiring;
  // Copied before the slot is replaced, so the counting wrapper can still run the real simulation.
  auto simulate = wiring.simulatePhysics;
  wiring.simulatePhysics = [&steps, simulate](float seconds) {
    ++steps;
    simulate(seconds);
  };
  util::TimeUtil::SetTimeScale(0.f);
  D().level.fixedDeltaTime = 0.05f;
  Frame();  // must come back: a zero step would never shorten the backlog
  EXPECT_EQ(steps, 0);
  // The 0.05 s backlog is neither simulated nor thrown away while paused; the steps counted after
  // the scale returns to 1 come from the next frame.
  EXPECT_FLOAT_EQ(D().level.fixedDeltaTime, 0.05f);
  util::TimeUtil::SetTimeScale(1.f);
  Frame();
  EXPECT_GT(steps, 0);
}

// Level 7 is used because it has two enemies, which the test asserts before indexing the list.
class TwoEnemyHitResolution : public HitResolution {
 protected:
  TwoEnemyHitResolution() { level = 7; }
};

TEST_F(TwoEnemyHitResolution, ReactionGoesToTheEnemyThatWasHit) {
  ASSERT_EQ(D().level.enemies.size(), 2u);
  Enemy& current = *D().level.enemies[0].Get();
  Enemy& other = *D().level.enemies[1].Get();
  // A hit takes 1 point, so 1 - 1 = 0 knocks this enemy out. The slot is still occupied when it is
  // checked after the frame.
  other.hp = 1.f;  // a knock-out: its routine runs for seconds
  D().level.playerAttacks.push_back(Hit(ThePlayer(), other));
  Frame();
  EXPECT_TRUE(other.coDamege) << "the knock-out runs in the slot of the enemy that was hit";
  EXPECT_FALSE(current.coDamege);
}

}  // namespace
}  // namespace drawfight::testing
