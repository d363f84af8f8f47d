/*
 * Opens the audio and vibration devices, puts the game's services around the wired ones, and then
 * routes game events, focus changes and frame time into them. The services come into being only
 * when the wrapped installer runs, so the order is Wrap, boot, Listen, and then AfterFrame once
 * per frame.
 */
#include "app/GameSound.h"

#include "frame/GameWiring.h"
#include "engine/core/device.h"
#include "platform/audio/mixer_audio.h"
#include "platform/sdl/sdl_haptics.h"

namespace app {

namespace {
// Four effect voices and the two music voices of the sound manager.
constexpr int kVoices = 6;
}  // namespace

GameSound::GameSound(bool headless) {
  host::audio::MixerSettings settings;
  settings.voices = kVoices;
  settings.paced = headless;
  audio_ = host::audio::OpenMixerAudio(settings);
  haptics_ = headless ? host::CreateNullHaptics() : host::sdl::OpenHaptics();
}

drawfight::GameInstaller GameSound::Wrap(drawfight::GameInstaller install) {
  auto wire = std::move(install.wire);
  // The lambda keeps a bare `this`, so this object must outlive the wiring.
  install.wire = [this, wire](drawfight::GameWiring& wiring) {
    if (wire) wire(wiring);
    auto resolve = [](std::string_view path) {
      return host::HostContext::Current().resources.ResolveFile(path, {".wav"});
    };
    services_ = std::make_shared<drawfight::GameServices>(wiring.services, audio_, haptics_, resolve);
    wiring.services = services_;
  };
  return install;
}

void GameSound::Listen(drawfight::GameSession& session, host::HostContext& context) {
  // Weak, so the listeners neither keep the services alive nor call them once they are gone.
  std::weak_ptr<drawfight::GameServices> weak = services_;
  session.Events().Listen([weak](const drawfight::StampedEvent& event) {
    if (auto services = weak.lock()) services->OnGameEvent(event.type, event.fields);
  });
  host::Device::Of(context).focusListeners.push_back([weak](bool focused) {
    if (auto services = weak.lock()) services->OnFocus(focused);
  });
}

void GameSound::AfterFrame(host::HostContext& context) {
  if (services_) services_->ManualUpdate(context.time.unscaledDeltaTime);
}

}  // namespace app
