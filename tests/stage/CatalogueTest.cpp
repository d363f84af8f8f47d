// Every level of the shipped catalogue, one case each: it loads without a
// logged error, each fighter starts over ground, its rig has one camera per
// opponent and then the clear camera, and its opponents' strength band and
// their demonstration strokes exist. Then the catalogue as a whole: six
// distinct stages and a difficulty that does not drop.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "fighters/Enemy.h"
#include "fighters/Player.h"
#include "fighters/FighterComponents.h"
#include "frame/Level.h"
#include "platform/log.h"
#include "engine/render/scene_render.h"
#include "progression/master_data.h"
#include "stage/LevelCamera.h"
#include "stage/LevelStage.h"
#include "stage/StageSetup.h"
#include "tests/support/SteppingFixture.h"
#include "ui/UiSetup.h"
#include "util/ResourcesUtil.h"

namespace {

using drawfight::Level;
using drawfight::LevelCamera;
using drawfight::LevelStage;

// Parsing is told not to throw, so a missing or malformed file gives a value that is not an
// object, and the list comes back empty. The order of the names matters: a level's number is its
// position here plus one.
std::vector<std::string> CatalogueNames() {
  std::ifstream in(std::string(DRAWFIGHT_ASSETS_DIR) + "/LevelLists/Default.json");
  const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
  if (!list.is_object() || !list.contains("names")) return {};
  return list["names"].get<std::vector<std::string>>();
}

// Has to run before a level is instantiated, because the templates name their components and the
// registry is what knows those names.
void RegisterEverything(host::ComponentRegistry& registry) {
  host::RegisterRenderComponents(registry);
  drawfight::RegisterFrameComponents(registry);
  drawfight::RegisterFighterComponents(registry);
  drawfight::RegisterStageComponents(registry);
  drawfight::RegisterUiGameComponents(registry);
}

class CatalogueLevel : public testing_support::SteppingFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override { RegisterEverything(Host().registry); }

  // The level object of a template, or null; counts the errors it logged.
  host::SceneObject* Load(const std::string& name, std::int64_t& errors) {
    // The log keeps a running total, so only the difference belongs to this level. Activation
    // happens inside the measured span, so errors logged while the level wakes up count too.
    const std::int64_t before = host::Log::ErrorCount();
    host::SceneObject* object = util::ResourcesUtil::Instantiate("Levels/" + name, nullptr);
    if (object) object->SetActive(true);
    errors = host::Log::ErrorCount() - before;
    return object;
  }
};

// An unreadable list comes back empty and fails here as 0 against 30, instead of quietly leaving
// fewer levels to test.
TEST(Catalogue, HoldsAtLeastThirtyLevels) { EXPECT_GE(CatalogueNames().size(), 30u); }

TEST_P(CatalogueLevel, LoadsWithGroundUnderEveryFighterAndACameraPerOpponent) {
  std::int64_t errors = 0;
  host::SceneObject* object = Load(GetParam(), errors);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(errors, 0);
  Level* level = object->GetComponent<Level>();
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->player);
  ASSERT_FALSE(level->enemies.empty());

  LevelStage* stage = object->GetComponentInChildren<LevelStage>();
  ASSERT_NE(stage, nullptr);
  ASSERT_FALSE(stage->grounds.empty());
  for (const auto& item : stage->items) EXPECT_TRUE(item) << "a prop the stage starts is missing";
  auto standsOnGround = [&](const host::SceneObject& fighter) {
    const glm::vec3 start = fighter.Position();
    std::optional<float> top = stage->GroundUnder(start);
    // ASSERT returns from the lambda only, so the remaining fighters are still checked. It has to
    // stop here because an empty `top` must not be dereferenced below.
    ASSERT_TRUE(top.has_value()) << fighter.Name() << " starts over no ground at x " << start.x;
    // Within a step below the feet: the fighter lands on it, never inside it.
    EXPECT_LE(*top, start.y + 0.01f) << fighter.Name();
    // With feet at y 1.0 the ground's top may lie anywhere from -0.5 to 1.01.
    EXPECT_GE(*top, start.y - 1.5f) << fighter.Name();
  };
  standsOnGround(level->player->Object());
  for (const auto& enemy : level->enemies) {
    ASSERT_TRUE(enemy);
    standsOnGround(enemy->Object());
  }

  LevelCamera* rig = object->GetComponentInChildren<LevelCamera>();
  ASSERT_NE(rig, nullptr);
  // Three opponents need four cameras, the last being the clear camera. Both sizes are asserted
  // before the loop, which uses one index for both lists.
  ASSERT_EQ(rig->virtualCameras.size(), level->enemies.size() + 1);
  ASSERT_EQ(rig->targetGroups.size(), rig->virtualCameras.size());
  for (size_t i = 0; i < rig->virtualCameras.size(); ++i) {
    ASSERT_TRUE(rig->virtualCameras[i]);
    ASSERT_TRUE(rig->targetGroups[i]);
    // A camera and its group belong together by index, so a swapped pair in a template fails here
    // even when both lists are complete.
    EXPECT_EQ(rig->virtualCameras[i]->follow.Get(), rig->targetGroups[i].Get());
  }
  EXPECT_EQ(rig->ClearCamera(), rig->virtualCameras.back().Get());
  EXPECT_TRUE(rig->impulseSource);
  ASSERT_FALSE(rig->lights.empty());
  EXPECT_TRUE(rig->lights.front());
}

TEST_P(CatalogueLevel, OpponentsHaveAStrengthBandWithExistingStrokes) {
  progression::MasterData::Load(progression::MasterData::kDefault, {});
  const std::vector<std::string> names = CatalogueNames();
  // The distance from the start of the list is zero-based and levels count from 1, so the first
  // name gives 0 + 1 = 1. The parameter comes from this same list, so the search finds it.
  const int number = static_cast<int>(std::find(names.begin(), names.end(), GetParam()) - names.begin()) + 1;
  const progression::EnemyLevelMaster* band = progression::MasterData::GetEnemyLevel(number);
  ASSERT_NE(band, nullptr) << "no strength band for level " << number;
  bool found = false;
  for (const progression::EnemyAttackMaster& row : progression::MasterData::enemySkillTriggers) {
    // There is no early exit after a match: several rows may carry the band's name, and the
    // strokes of each one are checked.
    if (row.name != band->skillTriggerName) continue;
    found = true;
    for (const std::string& stroke : row.skillTriggerNames)
      EXPECT_TRUE(util::ResourcesUtil::Exists("SkillTriggers/" + stroke)) << stroke;
  }
  EXPECT_TRUE(found) << "no attack rows named " << band->skillTriggerName;
}

// The level name itself becomes the case name, so names must be unique and made of letters, digits
// and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Default, CatalogueLevel, ::testing::ValuesIn(CatalogueNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

class WholeCatalogue : public testing_support::SteppingFixture {
 protected:
  void SetUp() override { RegisterEverything(Host().registry); }
};

TEST_F(WholeCatalogue, SixStagesAndOpponentsThatGrowNoWeaker) {
  std::set<std::string> stages;
  // Starting from zero lets the first level pass without a level before it.
  float previousHp = 0;
  size_t mostOpponents = 0;
  for (const std::string& name : CatalogueNames()) {
    host::SceneObject* object = util::ResourcesUtil::Instantiate("Levels/" + name, nullptr);
    ASSERT_NE(object, nullptr) << name;
    // The level is not activated here, unlike in Load, and the lookup is passed true.
    LevelStage* stage = object->GetComponentInChildren<LevelStage>(true);
    ASSERT_NE(stage, nullptr);
    // A stage is known by its first ground piece (road, floor, deck, ...).
    stages.insert(stage->grounds.front()->Object().Name());
    Level* level = object->GetComponent<Level>();
    // More opponents may each be weaker, but together they never are.
    float hp = 0;
    for (const host::Ref<drawfight::Enemy>& enemy : level->enemies) hp += enemy->_maxHp;
    // Equal sums pass. Two opponents of 60 after one of 100 give 120 and pass; a following level
    // with 110 in all would fail.
    EXPECT_GE(hp, previousHp) << name << ": its opponents together hold fewer hit points than the level before's";
    previousHp = hp;
    mostOpponents = std::max(mostOpponents, level->enemies.size());
    // Removed at once so that the levels do not pile up in one scene. Everything needed from the
    // object has been read by now.
    Scene().DestroyImmediate(*object);
  }
  EXPECT_GE(stages.size(), 6u);
  EXPECT_GE(mostOpponents, 3u) << "the late levels bring several opponents";
}

}  // namespace
