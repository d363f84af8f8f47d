// The labels over the fighters: the hit-point bar follows its fighter on the
// screen and animates a fall in two steps; the name shows over the player
// alone.
#include <gtest/gtest.h>

#include "fighters/Enemy.h"
#include "fighters/Player.h"
#include "tests/ui/UiFixture.h"
#include "ui/CharacterUi.h"
#include "util/ResourcesUtil.h"

namespace {

using drawfight::CharacterUi;
using drawfight::CharacterUiHp;

// Puts the label prefab under a bare fighter object, binds it with Track or Set, then steps frames
// and reads positions and bar widths back. The HUD is started in the constructor, so it exists
// before a test makes its labels. The bars are driven only by changing the fighter's hp between
// frames, and the checks fall at chosen moments of the animation. Waits are counted in frames of
// 1/60 s.
class CharacterUiTest : public ui_test::UiFixture {
 protected:
  CharacterUiTest() { StartHud(); }

  CharacterUi& LabelsOf(host::SceneObject& fighter) {
    host::SceneObject* ui = util::ResourcesUtil::Instantiate("Character/CharacterUi", &fighter);
    return *ui->GetComponent<CharacterUi>();
  }
  static float Width(const host::Ref<host::UiImage>& image) {
    return image->Object().GetComponent<host::RectTransform>()->Size().x;
  }
};

TEST_F(CharacterUiTest, TheBarFollowsItsFightersScreenPosition) {
  host::SceneObject& fighter = Scene().CreateObject("Fighter");
  host::SceneObject& head = fighter.CreateChild("Head");
  head.SetPosition({-2.5f, 2.f, 0});
  CharacterUi& labels = LabelsOf(fighter);
  labels.hp->Object().SetActive(true);
  labels.hp->Track(data, head, true);
  StepFrames(1);
  EXPECT_FALSE(labels.hp->RootShown()) << "hidden for two frames";
  StepFrames(2);
  ASSERT_TRUE(labels.hp->RootShown());
  // Works the target out anew on each call, so after the head moves it gives the new place, half a
  // unit above the head.
  auto onScreen = [&] { return level->Rig()->WorldToScreen(head.Position() + glm::vec3(0, 0.5f, 0)); };
  const glm::vec2 first = labels.hp->_rectTransform->ScreenPosition();
  EXPECT_NEAR(glm::distance(first, onScreen()), 0.f, 1.f) << "it appears on its target";

  head.SetPosition({3.f, 2.f, 0});
  // Two frames are too few to arrive, so the label must be strictly between its old place and the
  // new one.
  StepFrames(2);
  const glm::vec2 gliding = labels.hp->_rectTransform->ScreenPosition();
  EXPECT_GT(gliding.x, first.x);
  EXPECT_LT(gliding.x, onScreen().x) << "it glides rather than jumps";
  StepFrames(60);
  EXPECT_NEAR(glm::distance(labels.hp->_rectTransform->ScreenPosition(), onScreen()), 0.f, 1.f);
}

TEST_F(CharacterUiTest, AHitDropsTheLeadingBarAtOnceAndTheTrailingBarAfter) {
  host::SceneObject& object = Scene().CreateObject("Enemy_1");
  auto& enemy = object.AddComponent<drawfight::Enemy>();
  // With a maximum of 10, each point is a tenth of the bar: hp 5 means half the width.
  enemy.hp = enemy.maxHp = 10;
  CharacterUi& labels = LabelsOf(object);
  labels.Set(data, enemy);
  const float full = Width(labels.hp->_image1);
  EXPECT_EQ(labels.hp->_image3->color, CharacterUiHp::kEnemyBar);

  enemy.hp = 5;
  // 25 frames are about 0.42 s, enough for the leading bar to finish while the trailing one has
  // not begun to shrink.
  StepFrames(25);  // past the 0.4 s of the leading bar
  EXPECT_NEAR(Width(labels.hp->_image3), full / 2, 0.5f);
  EXPECT_NEAR(Width(labels.hp->_image2), full, 0.5f) << "the trailing bar waits";
  StepFrames(55);
  EXPECT_NEAR(Width(labels.hp->_image2), full / 2, 0.5f);

  // Two hits within 0.4 s: the second starts from where the bars are.
  enemy.hp = 4;
  // Six frames are 0.1 s, a quarter of the leading bar's time, so its width is still between five
  // tenths and four tenths of the full one.
  StepFrames(6);
  const float between = Width(labels.hp->_image3);
  EXPECT_LT(between, full / 2);
  EXPECT_GT(between, full * 0.4f);
  // Comes while the drop to 4 is still running, so the bars have to start again from widths in
  // between.
  enemy.hp = -3;
  StepFrames(90);
  EXPECT_NEAR(Width(labels.hp->_image3), 0.f, 0.5f) << "below zero the bar is empty, not inverted";
  EXPECT_NEAR(Width(labels.hp->_image2), 0.f, 0.5f);
}

TEST_F(CharacterUiTest, OnlyThePlayersNameIsShown) {
  struct Case {
    bool player;
  };
  for (const Case c : {Case{true}, Case{false}}) {
    host::SceneObject& object = Scene().CreateObject(c.player ? "Player" : "Enemy_1");
    drawfight::Character& fighter = c.player ? static_cast<drawfight::Character&>(object.AddComponent<drawfight::Player>())
                                             : object.AddComponent<drawfight::Enemy>();
    // Set by hand before Set is called, as the name label is expected to follow this flag.
    fighter.isPlayer = c.player;
    fighter.hp = fighter.maxHp = 10;
    CharacterUi& labels = LabelsOf(object);
    labels.Set(data, fighter);
    StepFrames(3);
    EXPECT_EQ(labels.characterName->RootShown(), c.player);
    EXPECT_TRUE(labels.hp->RootShown());
    labels.SetHpVisible(false);
    EXPECT_FALSE(labels.hp->Object().ActiveSelf());
  }
}

}  // namespace
