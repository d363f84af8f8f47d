/*
 * Drives the debug tools with simulated taps, key presses and frame times and checks what they
 * open or change. Taps aimed at a three by three grid are tried first on the bare code matcher,
 * then through a started SystemService, where the menu and the frame rate view may exist only if
 * the settings are both a development build and enabled. The debug keys follow the same condition
 * and act on the shared game data. A press must be followed by a release before the next one
 * counts, so the helpers send both.
 */
#include <gtest/gtest.h>

#include "engine/core/context.h"
#include "engine/core/storage.h"
#include "records/Data.h"
#include "services/DebugManager.h"
#include "services/FpsView.h"
#include "services/HiddenCommand.h"
#include "services/LocalServices.h"
#include "services/SystemService.h"
#include "tests/support/SteppingFixture.h"

namespace {

using corvel::DebugSettings;
using corvel::HiddenCommand;

constexpr glm::ivec2 kScreen{720, 1280};

/// The centre of cell `digit` (1 bottom left … 9 top right).
glm::vec2 CellCentre(char digit) {
  // The digit becomes an index from 0 to 8, whose remainder by 3 is the column and whose quotient
  // is the row. For '6' the index is 5, column 2 and row 1, which gives the point (600, 640).
  const int n = digit - '1';
  return {(static_cast<float>(n % 3) + 0.5f) * kScreen.x / 3.f, (static_cast<float>(n / 3) + 0.5f) * kScreen.y / 3.f};
}

void Tap(HiddenCommand& command, const std::string& digits) {
  for (char d : digits) {
    command.Look(true, CellCentre(d), kScreen);
    // Without the release, the next digit would look like the same finger still held down.
    command.Look(false, CellCentre(d), kScreen);
  }
}

TEST(HiddenCommandTest, MatchesOnlyTheLastTapsInOrder) {
  // With 79531 the last four taps are 9531, so the code never lines up. With 79317931 it lines up
  // after the fourth tap and again after the eighth.
  struct Case {
    const char* name;
    std::string code;
    std::string taps;
    int matches;
  } cases[] = {
      {"the code", "7931", "7931", 1},
      {"after other taps", "7931", "5557931", 1},
      {"a wrong tap in between", "7931", "79531", 0},
      {"tapped twice", "7931", "79317931", 2},
      {"no code never matches", "", "1111", 0},
      {"a code with other characters", "79a1", "7911", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HiddenCommand command(c.code);
    int matches = 0;
    command.SetOnMatch([&] { ++matches; });
    Tap(command, c.taps);
    EXPECT_EQ(matches, c.matches);
  }
}

TEST(HiddenCommandTest, CellsAreNumberedFromTheBottomLeft) {
  EXPECT_EQ(HiddenCommand::Cell({1, 1}, kScreen), '1');
  EXPECT_EQ(HiddenCommand::Cell({719, 1}, kScreen), '3');
  EXPECT_EQ(HiddenCommand::Cell({360, 640}, kScreen), '5');
  EXPECT_EQ(HiddenCommand::Cell({1, 1279}, kScreen), '7');
  // Valid x runs from 0 to 719, so 720 is just outside. The result is the zero character value,
  // not the digit '0'.
  EXPECT_EQ(HiddenCommand::Cell({720, 10}, kScreen), 0) << "off the screen";
  // A code of two equal digits would match if the held pointer were counted as two presses.
  HiddenCommand command("11");
  int matches = 0;
  command.SetOnMatch([&] { ++matches; });
  command.Look(true, CellCentre('1'), kScreen);
  command.Look(true, CellCentre('1'), kScreen);  // held: not a new press
  EXPECT_EQ(matches, 0);
}

// Gives each test its own context, storage folder and game data, so a setting stored by one test
// cannot reach the next.
class DebugMenuTest : public ::testing::Test {
 protected:
  DebugMenuTest() {
    data_ = std::make_unique<drawfight::Data>([](std::string_view) { return true; });
  }

  // Starts a service with empty hooks and null for its last three arguments, leaving the debug
  // settings as the only difference between tests. The game data is a fixture member and so
  // outlives the returned service.
  std::unique_ptr<corvel::hypercasual::SystemService> Boot(DebugSettings debug) {
    corvel::hypercasual::SystemServiceSettings settings;
    settings.debug = debug;
    auto service = std::make_unique<corvel::hypercasual::SystemService>(
        std::make_shared<drawfight::LocalServices>(), settings, corvel::hypercasual::SystemServiceHooks{}, nullptr,
        nullptr, nullptr);
    service->ManualStart(*data_, {});
    return service;
  }
  void TapCode(corvel::hypercasual::SystemService& service, const std::string& digits) {
    for (char d : digits) {
      service.LookAtPointer(true, CellCentre(d), kScreen);
      service.LookAtPointer(false, CellCentre(d), kScreen);
    }
  }

  // The order of these members matters: the storage below is built from the context and the
  // folder, and members are initialised in the order they are declared.
  host::ScopedHostContext context_;
  testing_support::TempDir dir_;
  // The stored files of the test's own game context.
  host::Storage& storage_ = *(context_->storage = std::make_shared<host::Storage>(dir_.Path()));
  std::unique_ptr<drawfight::Data> data_;
};

TEST_F(DebugMenuTest, OpensWithTheTapCodeInADevelopmentBuild) {
  DebugSettings debug;
  debug.developmentBuild = true;
  debug.enabled = true;
  auto service = Boot(debug);
  TapCode(*service, debug.tapCode);
  // The checks below go through this pointer, so the test has to stop here if it is null.
  ASSERT_NE(service->Menu(), nullptr);
  EXPECT_TRUE(service->Menu()->Visible());
  EXPECT_EQ(service->Menu()->TestGroupText(), "0: \n1: \n2: \n3: \n4: \n5: \n");
  EXPECT_NE(service->Menu()->ResolutionText().find(" x "), std::string::npos);
  service->Menu()->OnToggleFpsView(true);
  ASSERT_NE(service->Fps(), nullptr);
  EXPECT_TRUE(service->Fps()->Shown());
}

TEST_F(DebugMenuTest, UnreachableInTheShippedConfiguration) {
  struct Case {
    const char* name;
    bool developmentBuild;
    bool enabled;
  } cases[] = {{"shipped build", false, true}, {"development build, switched off", true, false}};
  // Each case lacks exactly one of the two flags, which shows that neither is enough alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DebugSettings debug;
    debug.developmentBuild = c.developmentBuild;
    debug.enabled = c.enabled;
    auto service = Boot(debug);
    TapCode(*service, debug.tapCode);
    // Asking for the view directly must not get round the switched-off settings.
    service->SetEnableFpsView(true);
    EXPECT_EQ(service->Menu(), nullptr);
    EXPECT_EQ(service->Fps(), nullptr);
  }
  EXPECT_FALSE(DebugSettings::ForThisBuild().Active()) << "off until the stored setting switches it on";
  storage_.SetInt(DebugSettings::kSettingKey, 1);
  // The stored 1 has effect only in a development build. Comparing with the build's own flag lets
  // this pass in either kind of build.
  EXPECT_EQ(DebugSettings::ForThisBuild().Active(), DebugSettings::ForThisBuild().developmentBuild);
}

TEST_F(DebugMenuTest, DebugKeysDriveTheLevelOnlyWhenActive) {
  DebugSettings active;
  active.developmentBuild = true;
  active.enabled = true;
  char pressed = 0;
  // Captures pressed by reference, so assigning a new key before UpdateEvent is enough to simulate
  // the keyboard.
  auto keyDown = [&](char key) { return key == pressed; };
  corvel::DebugManager debug(active, keyDown);
  // Starting from level 5, F goes to 6 and D to 4, both with a retry but without skipping the end
  // effect. R, E and W stay on 5 and do skip it. Q is bound to nothing.
  struct Case {
    char key;
    bool retry, cleared, failed, skip;
    int level;
  } cases[] = {{'R', true, false, false, true, 5}, {'E', false, true, false, true, 5},
               {'W', false, false, true, true, 5}, {'F', true, false, false, false, 6},
               {'D', true, false, false, false, 4}, {'Q', false, false, false, false, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Flags set by the previous key would otherwise carry over into this case.
    data_->level = drawfight::LevelData();
    data_->user.level = 5;
    pressed = c.key;
    debug.UpdateEvent(*data_);
    EXPECT_EQ(data_->level.retry, c.retry);
    EXPECT_EQ(data_->level.cleared, c.cleared);
    EXPECT_EQ(data_->level.failed, c.failed);
    EXPECT_EQ(data_->level.debugSkipLoopEndEffect, c.skip);
    EXPECT_EQ(data_->user.level, c.level);
  }
  data_->user.level = 1;
  pressed = 'D';
  debug.UpdateEvent(*data_);
  EXPECT_EQ(data_->user.level, 1) << "never below the first level";

  corvel::DebugManager shipped(DebugSettings{}, keyDown);
  data_->level = drawfight::LevelData();
  pressed = 'E';
  shipped.UpdateEvent(*data_);
  EXPECT_FALSE(data_->level.cleared);
}

TEST(FpsViewTest, SpikesPullTheSecondFigureDown) {
  corvel::FpsView view;
  // Ten simulated seconds at a steady rate bring both figures to within 0.1 of 60.
  for (int i = 0; i < 600; ++i) view.Step(1.f / 60.f);
  EXPECT_NEAR(view.AverageFps(), 60.f, 0.1f);
  EXPECT_NEAR(view.SpikeFps(), 60.f, 0.1f);
  // A frame of 0.2 s equals 5 frames a second. The spike figure has to fall below 10 while the
  // average stays above 35.
  view.Step(0.2f);
  EXPECT_GT(view.AverageFps(), 35.f);
  EXPECT_LT(view.SpikeFps(), 10.f) << "one long frame drops the spike figure far more";
  EXPECT_NE(view.Text({720, 1280}, 320).find("\n720x1280 dpi=320"), std::string::npos);
}

}  // namespace
