#pragma once
// The program's sound and vibration: opens the sound output (paced to the
// virtual clock in headless runs, so SDL's "disk" driver writes audio that
// lines up with the frames) and the vibrator (none headless), puts the
// game's services in front of the frame's, and feeds them every frame, every
// game event and every focus change.
#include <memory>

#include "engine/core/context.h"
#include "frame/GameSession.h"
#include "services/GameServices.h"

namespace app {

class GameSound {
 public:
  explicit GameSound(bool headless);

  /// `install` with the game's services wired in after its own wiring.
  drawfight::GameInstaller Wrap(drawfight::GameInstaller install);
  /// Once the session has booted: its game events reach the sound, the
  /// context's focus changes pause it.
  void Listen(drawfight::GameSession& session, host::HostContext& context);
  /// After every frame, with the frame's real seconds.
  void AfterFrame(host::HostContext& context);

 private:
  std::shared_ptr<host::AudioDevice> audio_;
  std::shared_ptr<host::Haptics> haptics_;
  std::shared_ptr<drawfight::GameServices> services_;
};

}  // namespace app
