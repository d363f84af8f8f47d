// The level HUD: its labels' texts, the coin counter, the skill name, the
// combo numbers and the buttons' one-frame flags, through both variants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "engine/render/screen.h"
#include "engine/ui/routines.h"
#include "progression/skill_master.h"
#include "tests/ui/UiFixture.h"
#include "frame/LevelUtil.h"
#include "stage/StageRig.h"
#include "app/GameParts.h"
#include "tests/support/RunningMainManager.h"
#include "ui/LevelUi.h"

namespace {

using drawfight::LevelUi;
using drawfight::LevelUiHitItem;
using drawfight::LevelUiLevelNumber;

// Checks the HUD first through its plain text and size functions, then live, by starting it,
// changing the game data or calling pointer handlers, and stepping frames. The data object is
// shared between test and HUD, so a changed coin count or input flag reaches the labels through
// the frame update. Longer effects are coroutines, run by the HUD, by a RoutineRunner or step by
// step through ManualCoroutine. Times are checked by frame counts at 60 frames a second. The last
// tests cover the game's own wiring and which parts of the screen take the pointer.
TEST(LevelNumberText, FollowsTheVariantsFormat) {
  struct Case {
    int level;
    bool menvik;
    const char* text;
  };
  for (const Case c : {Case{7, false, "关卡7"}, Case{7, true, "07"}, Case{123, true, "123"}, Case{1, false, "关卡1"}}) {
    EXPECT_EQ(LevelUiLevelNumber::LevelText(c.level, c.menvik), c.text) << c.level << " " << c.menvik;
  }
}

TEST(ComboNumber, TextAndSizeGrowWithTheCombo) {
  EXPECT_EQ(LevelUiHitItem::Text(3), "3 击! ");
  EXPECT_FLOAT_EQ(LevelUiHitItem::Scale(0), 1.f);
  // The same size at 5 and at 9 shows that the growth has stopped by a combo of 5.
  EXPECT_FLOAT_EQ(LevelUiHitItem::Scale(5), 1.35f);
  EXPECT_FLOAT_EQ(LevelUiHitItem::Scale(9), 1.35f);
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class LevelUiTest : public ui_test::UiFixture {};

TEST_F(LevelUiTest, BothVariantsStartWithTheirLevelNumberAndCoins) {
  struct Case {
    const char* uiName;
    const char* levelText;
  };
  for (const Case c : {Case{"Default", "关卡7"}, Case{"MenvikUi", "07"}}) {
    // Has to be set before StartHud, which picks the interface variant by it.
    data.user.uiName = c.uiName;
    data.user.level = 7;
    data.user.coin = 2500;
    // The log's count runs on through the whole process, so it is noted first and only errors from
    // starting the HUD matter.
    const std::int64_t errors = host::Log::ErrorCount();
    LevelUi& ui = StartHud();
    EXPECT_EQ(host::Log::ErrorCount(), errors) << c.uiName;
    EXPECT_EQ(ui.menvik, std::string(c.uiName) == "MenvikUi");
    ASSERT_TRUE(ui.levelNumber && ui.levelNumber->_text);
    EXPECT_EQ(ui.levelNumber->_text->text, c.levelText);
    ASSERT_TRUE(ui.coin && ui.coin->text);
    EXPECT_EQ(ui.coin->text->text, "2500");
    EXPECT_FALSE(ui.clearLevel->_root->ActiveSelf());
    EXPECT_FALSE(ui.failLevel->_root->ActiveSelf());
    EXPECT_FALSE(ui.retryButton->_root->ActiveSelf()) << "the retry button stays hidden";
    EXPECT_TRUE(ui.settingButton->_root->ActiveSelf());
    EXPECT_TRUE(ui.startLevelRoot && ui.windowRoot && ui.growth);
    // Removes this variant's HUD before the next round starts the other one.
    Scene().DestroyImmediate(ui.Object());
  }
}

TEST_F(LevelUiTest, CoinsChangedAnywhereShowByTheNextFrame) {
  data.user.coin = 100;
  LevelUi& ui = StartHud();
  data.user.coin = 700;
  StepFrames(1);
  EXPECT_EQ(ui.coin->text->text, "700");
}

TEST_F(LevelUiTest, SkillNameShowsForOneSecondOfGameTime) {
  LevelUi& ui = StartHud();
  progression::SkillMaster skill;
  skill.englishSkillName = "Charge Punch";
  ui.skillName->SetSkill(&skill);
  EXPECT_EQ(ui.skillName->_text->text, "Charge Punch");
  // 50 frames are 0.83 s, still inside the second; the 15 that follow bring it to 1.08 s, past its
  // end.
  StepFrames(50);
  EXPECT_EQ(ui.skillName->_text->text, "Charge Punch");
  StepFrames(15);
  EXPECT_EQ(ui.skillName->_text->text, "");
  // Shown a second time so that the clearing below comes from the hit and not from the timer.
  ui.skillName->SetSkill(&skill);
  ui.DamagePlayer();
  EXPECT_EQ(ui.skillName->_text->text, "") << "a hit on the player clears it at once";
}

TEST_F(LevelUiTest, ComboNumbersRiseFadeAndGoBackToThePool) {
  LevelUi& ui = StartHud();
  host::SceneObject& enemyHead = Scene().CreateObject("Head");
  enemyHead.SetPosition({3, 2, 0});
  drawfight::AttackData attack;
  attack.toHit = &enemyHead;
  ui.hit->Play(data, attack);
  // Held by reference, so the size check at the end sees the pool as it is then.
  auto& pool = data.level.effects[drawfight::LevelUiHit::kItem];
  ASSERT_EQ(pool.size(), 1u);
  host::SceneObject* item = pool[0].Get();
  auto* rect = item->GetComponent<host::RectTransform>();
  auto* label = item->GetComponentInChildren<host::UiText>();
  EXPECT_EQ(label->text, LevelUiHitItem::Text(0));
  const glm::vec2 start = rect->ScreenPosition();
  const glm::vec2 head = level->Rig()->WorldToScreen(enemyHead.Position());
  EXPECT_NEAR(start.x, head.x, 0.5f);
  // 12 frames are 0.2 s, half of the number's life; 14 more make 0.43 s, just past its end.
  StepFrames(12);
  EXPECT_GT(rect->ScreenPosition().y, start.y) << "it rises";
  EXPECT_LT(label->color.a, 1.f) << "it fades";
  StepFrames(14);
  EXPECT_FALSE(item->ActiveSelf()) << "after 0.4 s it is back in the pool";
  ui.hit->Play(data, attack);
  EXPECT_EQ(pool.size(), 1u) << "the pooled number is used again";
}

TEST_F(LevelUiTest, ANewComboNumberReplacesTheOneStillShowing) {
  LevelUi& ui = StartHud();
  host::SceneObject& enemyHead = Scene().CreateObject("Head");
  enemyHead.SetPosition({3, 2, 0});
  drawfight::AttackData attack;
  attack.toHit = &enemyHead;
  auto& pool = data.level.effects[drawfight::LevelUiHit::kItem];
  // Pool entries can be empty or switched off, so only objects that exist and are active count as
  // shown.
  auto shown = [&] {
    return std::count_if(pool.begin(), pool.end(), [](const auto& item) { return item && item->ActiveSelf(); });
  };
  ui.hit->Play(data, attack);
  // The first number would end at frame 24. The next two start at frame 12, so at frame 32 the
  // last is only 20 frames old and must still show, although the first one's time is over. At
  // frame 40 it has had 28 frames, or 0.47 s, and is gone.
  StepFrames(12);
  ui.hit->Play(data, attack);
  ui.hit->Play(data, attack);
  EXPECT_EQ(shown(), 1) << "hits in quick succession never stack their numbers";
  StepFrames(20);
  EXPECT_EQ(shown(), 1) << "the latest number plays its whole 0.4 s, the earlier ones do not end it";
  StepFrames(8);
  EXPECT_EQ(shown(), 0);
}

TEST_F(LevelUiTest, LongCombosGetARandomColourShortOnesKeepTheirs) {
  LevelUi& ui = StartHud();
  host::SceneObject& body = Scene().CreateObject("Body");
  // Takes the pooled item directly and plays it by hand, so the test can choose the combo count
  // and keep using the same label.
  host::SceneObject& item = *drawfight::LevelUtil::GetEffect(drawfight::LevelUiHit::kItem, &ui.hit->Object(), 0, data);
  auto* number = item.GetComponent<LevelUiHitItem>();
  auto* label = item.GetComponentInChildren<host::UiText>();
  const glm::vec4 authored = label->color;
  host::RoutineRunner& runner = host::RoutineRunner::On(ui.hit->Object());
  runner.StartRoutine(number->CoPlay(data, 3, &body));
  // Only red, green and blue are compared, because alpha changes with the fade.
  EXPECT_EQ(glm::vec3(label->color), glm::vec3(authored));
  // Half a second lets the 0.4 s play end, so two routines never work on the same label at once.
  StepFrames(30);
  runner.StartRoutine(number->CoPlay(data, 6, &body));
  EXPECT_NE(glm::vec3(label->color), glm::vec3(authored));
  const glm::vec4 random = label->color;
  EXPECT_FLOAT_EQ(std::max({random.r, random.g, random.b}), 1.f) << "fully bright";
  EXPECT_FLOAT_EQ(std::min({random.r, random.g, random.b}), 0.f) << "fully saturated";
  StepFrames(30);
  runner.StartRoutine(number->CoPlay(data, 2, &body));
  EXPECT_EQ(glm::vec3(label->color), glm::vec3(random)) << "a short combo keeps the last colour";
}

TEST_F(LevelUiTest, ComboNumbersTiltByTheWholeDegreesTheGeneratorDraws) {
  LevelUi& ui = StartHud();
  host::SceneObject& body = Scene().CreateObject("Body");
  host::SceneObject& item = *drawfight::LevelUtil::GetEffect(drawfight::LevelUiHit::kItem, &ui.hit->Object(), 0, data);
  auto* number = item.GetComponent<LevelUiHitItem>();
  auto* rect = item.GetComponent<host::RectTransform>();
  auto* labelRect = item.GetComponentInChildren<host::UiText>()->Object().GetComponent<host::RectTransform>();
  host::RoutineRunner& runner = host::RoutineRunner::On(ui.hit->Object());
  // Both start outside the range of tilts, so the first draw replaces each of them.
  int lowest = 99, highest = -99;
  // There are about 25 possible tilts; if they are drawn evenly, a given one stays missing through
  // 300 plays only about five times in a million, so both ends can be expected to turn up.
  for (int play = 0; play < 300; ++play) {
    // Drawing from a copy foretells the value without using it up. This works only while the tilt
    // is the first thing CoPlay draws for a short combo and is drawn with the same bounds as here.
    host::Random next = Host().random;  // what the generator gives the tilt (a short combo draws no colour)
    const int drawn = next.Range(-12, 12);
    // Ends the previous play first, since every round reuses the same item.
    runner.StopAllRoutines();
    runner.StartRoutine(number->CoPlay(data, 3, &body));
    ASSERT_EQ(rect->Rotation(), static_cast<float>(drawn)) << "play " << play;
    lowest = std::min(lowest, drawn), highest = std::max(highest, drawn);
    // The label under it is drawn turned by the same angle, about the number's pivot.
    const host::UiTurn turn = labelRect->ScreenTurn();
    // atan2 turns the sine and cosine back into radians, and 180 / pi makes degrees of them.
    ASSERT_NEAR(std::atan2(turn.sin, turn.cos) * 180.f / 3.14159265f, static_cast<float>(drawn), 1e-3f);
    // A turn leaves its own pivot where it is, so the number's position must map onto itself.
    EXPECT_NEAR(glm::distance(turn.Apply(rect->ScreenPosition()), rect->ScreenPosition()), 0.f, 1e-3f);
  }
  EXPECT_EQ(lowest, LevelUiHitItem::kMinTilt);
  EXPECT_EQ(highest, LevelUiHitItem::kMaxTilt);
}

TEST_F(LevelUiTest, TheRetryButtonRestartsTheLevelOnTheFrameOfItsClick) {
  LevelUi& ui = StartHud();
  // The button starts hidden, so its root is switched on before the click.
  ui.retryButton->_root->SetActive(true);
  ui.retryButton->OnPointerClick({});
  EXPECT_TRUE(Hud().RetryClicked());
  // Called directly, so the level sees the click within the same frame, before the flag is
  // dropped. It turns the click into data.level.retry, and loop() then reports that the level
  // should stop.
  level->ManualUpdate(data);
  EXPECT_TRUE(data.level.retry);
  EXPECT_FALSE(data.level.loop());
  StepFrames(1);
  EXPECT_FALSE(Hud().RetryClicked()) << "a click is seen during one frame only";
}

TEST_F(LevelUiTest, ButtonFlagsLastOneFrameAndDisablingDropsThem) {
  LevelUi& ui = StartHud();
  drawfight::UiButton& button = *ui.settingButton;
  button.OnPointerDown({});
  // Two flags with different lives: justPointerDown marks the frame of the press, pointerDown
  // lasts until the release.
  EXPECT_TRUE(button.justPointerDown && button.pointerDown);
  StepFrames(1);
  EXPECT_FALSE(button.justPointerDown);
  EXPECT_TRUE(button.pointerDown) << "still held";
  StepFrames(20);
  EXPECT_NEAR(button.Object().LocalScale().x, drawfight::UiButton::kPressedScale, 0.01f) << "it shrinks while held";
  button.OnPointerUp({});
  button.OnPointerClick({});
  EXPECT_TRUE(button.justPointerUp && button.justClicked && !button.pointerDown);
  // Switching the button off and on within the frame must lose the click, or it would act on a
  // button that has since been disabled.
  button.SetActive(false);
  button.SetActive(true);
  EXPECT_FALSE(button.justClicked) << "a pending click is dropped";
  EXPECT_FALSE(Hud().SettingsClicked());
}

// The overlay lasts until a press: one held, or one pressed and released
// within a single frame (that press once never ended the start screen).
TEST_F(LevelUiTest, TheStartScreenOverlayLastsUntilAPress) {
  for (const bool quickTap : {false, true}) {
    SCOPED_TRACE(quickTap ? "pressed and released in one frame" : "held");
    LevelUi& ui = StartHud();
    host::Routine preview = ui.CoStartSkillPreview(data);
    util::ManualCoroutine routine(std::move(preview), true);
    // The overlay is there before the first MoveNext, so the routine's opening part has already
    // run by this point.
    ASSERT_EQ(ui.startLevelRoot->ChildCount(), 2u) << "the growth panel and the tutorial overlay";
    EXPECT_TRUE(routine.MoveNext());
    // A held press sets only pointerDown. A quick tap sets both one-frame flags and leaves
    // pointerDown false, so a routine watching pointerDown alone would miss it.
    data.input.pointerDown = !quickTap;
    data.input.justPointerDown = quickTap;
    data.input.justPointerUp = quickTap;
    EXPECT_FALSE(routine.MoveNext());
    StepFrames(1);
    // The one child left is the growth panel.
    EXPECT_EQ(ui.startLevelRoot->ChildCount(), 1u);
    // Clears the press, or the next round's overlay would end on its first step.
    data.input = drawfight::InputData();
  }
}

TEST_F(LevelUiTest, TheClearBannerIsSkippedWithTheDebugFlag) {
  LevelUi& ui = StartHud();
  // Set before the routine is created, because its opening part is where the banner would be
  // switched on.
  data.level.debugSkipLoopEndEffect = true;
  util::ManualCoroutine skipped(ui.CoClearLevel(data), true);
  EXPECT_FALSE(ui.clearLevel->_root->ActiveSelf());
  data.level.debugSkipLoopEndEffect = false;
  util::ManualCoroutine banner(ui.CoClearLevel(data), true);
  EXPECT_TRUE(ui.clearLevel->_root->ActiveSelf());
  int frames = 0;
  // Each step of the routine is paired with one game frame, so the counter measures its length.
  // The limit of 600 frames, ten seconds, keeps a banner that never ends from hanging the test.
  while (banner.MoveNext() && frames < 600) {
    StepFrames(1);
    ++frames;
  }
  EXPECT_FALSE(ui.clearLevel->_root->ActiveSelf());
  // 5 × 0.1 s + 3 s is 3.5 s, or 210 frames, and the tolerance allows 12 frames either way.
  EXPECT_NEAR(frames / 60.f, 3.5f, 0.2f) << "five bursts 0.1 s apart, then 3 s";
}

}  // namespace

namespace {

TEST_F(LevelUiTest, TheGamesWiringGetsTheRealHudAndStageRig) {
  drawfight::GameWiring wiring;
  const drawfight::GameInstaller install = app::WholeGame();
  // Components are registered before the factories in the wiring are called.
  install.registerComponents(Host().registry);
  install.wire(wiring);
  EXPECT_EQ(wiring.MissingSlot(), "");
  // This slot is left unfilled on purpose of the wiring, and MissingSlot does not report it, so it
  // is optional.
  EXPECT_FALSE(wiring.makeFighterRig) << "the fighters load their models and move as active ragdolls";
  std::unique_ptr<drawfight::LevelHud> hud = wiring.makeHud(data, *level);
  // The cast gives null for any other LevelHud, so this checks which class the factory makes, not
  // just that it makes one.
  EXPECT_NE(dynamic_cast<drawfight::LevelUiHud*>(hud.get()), nullptr);
  std::unique_ptr<drawfight::LevelRig> rig = wiring.makeRig(data, *level);
  EXPECT_NE(dynamic_cast<drawfight::StageRig*>(rig.get()), nullptr);
  // Fills data.game.camera, which the next two checks read.
  wiring.initializeCameras(data);
  EXPECT_TRUE(data.game.camera);
  EXPECT_TRUE(data.game.camera->brain);
}

}  // namespace

namespace {

TEST_F(LevelUiTest, OnlyTheButtonsTakeThePointerSoStrokesStartAnywhereElse) {
  LevelUi& ui = StartHud();
  const glm::vec2 screen = host::Screen::Current().size;
  // Away from the gear, the retry button and the start screen's growth panel (low on the screen).
  for (const glm::vec2 fraction : {glm::vec2(0.5f, 0.5f), glm::vec2(0.2f, 0.6f), glm::vec2(0.8f, 0.75f)}) {
    // A null result means no graphic takes the pointer there, which leaves the spot free for a
    // stroke.
    EXPECT_EQ(host::UiEventSystem::Raycast(Host(), screen * fraction), nullptr) << fraction.x << " " << fraction.y;
  }
  const glm::vec4 gear = ui.settingButton->Object().GetComponent<host::RectTransform>()->ScreenRect();
  // z and w are the width and height, so half of each added to the corner aims at the middle of
  // the gear.
  host::UiGraphic* hit = host::UiEventSystem::Raycast(Host(), {gear.x + gear.z / 2, gear.y + gear.w / 2});
  ASSERT_NE(hit, nullptr);
  // The ray returns the graphic it struck, which may sit below the button in the tree, so the
  // button is looked up through the parents.
  EXPECT_EQ(hit->Object().GetComponentInParent<drawfight::LevelUiSettingButton>(), ui.settingButton.Get());
}

}  // namespace
