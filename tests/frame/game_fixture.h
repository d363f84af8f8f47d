#pragma once
// The whole game booted in a host context of its own, on the virtual clock,
// with its data folder in a temporary folder; frames are run one by one
// through the real loop and every game event is kept.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "fighters/Enemy.h"
#include "fighters/Player.h"
#include "frame/GameSession.h"
#include "engine/core/context.h"
#include "engine/core/frame_loop.h"
#include "tests/support/SteppingFixture.h"

namespace drawfight::testing {

class GameFixture : public ::testing::Test {
 protected:
  ~GameFixture() override;

  /// Boots the game (data folder: the fixture's temporary folder).
  void Boot(GameOptions options = {});
  /// One frame through the session and the frame loop.
  void Frame();
  /// Runs frames until `done` holds (checked after each frame); false when
  /// `maxFrames` ran out first.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  /// Runs frames until the first level is in free play (set-up over, and the
  /// start screen's preview ended by a tap, as a player ends it).
  void RunUntilPlaying();

  Data& D() { return *session->Record(); }
  Player& ThePlayer() { return *D().level.player.Get(); }
  Enemy& TheEnemy() { return *D().level.enemy.Get(); }
  /// A pending hit from `from` on `to`, body part to body part (the hips),
  /// registered at the current wall-clock time minus `ageSeconds`.
  AttackData Hit(Character& from, Character& to, double ageSeconds = 0.0);
  /// Events of one type, in order.
  std::vector<StampedEvent> EventsOf(std::string_view type) const;
  /// The save file's text ("" when missing).
  std::string SavedText() const;

  testing_support::TempDir dir;
  host::ScopedHostContext context;
  host::FrameLoop loop{*context};
  std::unique_ptr<GameSession> session;
  std::vector<StampedEvent> events;
};

}  // namespace drawfight::testing
