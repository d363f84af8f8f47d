// The game is put together by one installer: a boot without one, or with a
// wiring slot left empty, stops with an error that names the slot and the
// fix; nothing takes the empty slot's place.
#include <gtest/gtest.h>

#include <functional>

#include "app/GameParts.h"
#include "frame/GameSession.h"
#include "frame/GameWiring.h"
#include "frame/LevelUtil.h"
#include "tests/support/SteppingFixture.h"

namespace drawfight::testing {
namespace {

// Boots the whole game in a context of its own, with `spoil` applied to the
// wiring after the installer filled it.
void BootWith(const std::function<void(GameWiring&)>& spoil) {
  testing_support::TempDir dir;
  host::ScopedHostContext context;
  GameOptions options;
  options.dataDir = dir.Path().string();
  GameInstaller install = app::WholeGame();
  install.wire = [whole = install.wire, spoil](GameWiring& wiring) {
    whole(wiring);
    spoil(wiring);
  };
  BootGame(*context, options, install);
}

TEST(WiringDeathTest, AnEmptySlotStopsTheBootNamingTheSlotAndTheFix) {
  struct Case {
    const char* slot;
    std::function<void(GameWiring&)> empty;
  };
  const Case cases[] = {
      {"services", [](GameWiring& w) { w.services.reset(); }},
      {"makeHud", [](GameWiring& w) { w.makeHud = nullptr; }},
      {"makeRig", [](GameWiring& w) { w.makeRig = nullptr; }},
      {"simulatePhysics", [](GameWiring& w) { w.simulatePhysics = nullptr; }},
      {"setAutoPhysics", [](GameWiring& w) { w.setAutoPhysics = nullptr; }},
      {"initializeCameras", [](GameWiring& w) { w.initializeCameras = nullptr; }},
      {"initializeDebug", [](GameWiring& w) { w.initializeDebug = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_DEATH(BootWith(c.empty), std::string("\\[BootGame\\] the game's wiring has no ") + c.slot +
                                        ": boot with the whole game's installer \\(app::WholeGame\\(\\)");
  }
}

TEST(WiringDeathTest, ABootWithoutAnInstallerStops) {
  testing_support::TempDir dir;
  host::ScopedHostContext context;
  GameOptions options;
  options.dataDir = dir.Path().string();
  EXPECT_DEATH(BootGame(*context, options, GameInstaller{}), "\\[BootGame\\] no installer: pass the whole game's installer");
}

TEST(WiringDeathTest, ReachingTheWiringWithoutARunningGameStops) {
  host::ScopedHostContext context;
  EXPECT_DEATH(LevelUtil::Wiring(), "\\[LevelUtil.Wiring\\] no main manager is running");
}

}  // namespace
}  // namespace drawfight::testing
