#pragma once
// The level interface with the balance tables loaded, the local services at
// hand and the interface taking the finger, for the start screen's panel,
// the reward window and the windows.
#include "engine/ui/events.h"
#include "frame/LevelUtil.h"
#include "progression/master_data.h"
#include "services/LocalServices.h"
#include "tests/ui/UiFixture.h"

namespace ui_test {

class AroundTheFightFixture : public UiFixture {
 protected:
  AroundTheFightFixture() {
    progression::MasterData::Load("Default", {});
    host::InstallUiInput(Host());
    services().rewardedReady = false;
    services().rewardedOutcome = drawfight::RewardedOutcome::Watched;
    services().networkReachable = true;
  }
  ~AroundTheFightFixture() override {
    services().rewardedReady = false;
    services().networkReachable = true;
  }

  static drawfight::LocalServices& services() {
    return *dynamic_cast<drawfight::LocalServices*>(drawfight::LevelUtil::Wiring().services.get());
  }

  /// A click on a button as the pointer path gives it.
  static void Click(drawfight::UiButton& button) {
    button.OnPointerDown({});
    button.OnPointerUp({});
    button.OnPointerClick({});
  }
};

}  // namespace ui_test
