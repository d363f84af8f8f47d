/*
 * Vibrates a device through SDL. OpenHaptics starts two SDL subsystems, prefers a haptic device,
 * falls back to a game controller, and returns the null implementation when neither can rumble.
 * The returned object owns the open handle and the subsystem reference until its destructor runs.
 */
#include "platform/sdl/sdl_haptics.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/log.h"

namespace host::sdl {

namespace {

// Fraction of full strength; the controller path's 0xC000 is 49152 of 65535, about the same 0.75.
constexpr float kStrength = 0.75f;

// OpenHaptics passes exactly one non-null pointer, and Vibrate relies on that to pick its call.
class SdlHaptics final : public Haptics {
 public:
  SdlHaptics(SDL_Haptic* haptic, SDL_GameController* controller) : haptic_(haptic), controller_(controller) {}
  ~SdlHaptics() override {
    if (haptic_) SDL_HapticClose(haptic_);
    if (controller_) SDL_GameControllerClose(controller_);
    // Balances the init in OpenHaptics, after the handles are closed.
    SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
  }
  bool HasVibrator() const override { return true; }
  bool Vibrate(int milliseconds) override {
    // Nothing to play counts as success; -1 would otherwise become 4294967295 in the casts below.
    if (milliseconds <= 0) return true;
    const int result = haptic_ ? SDL_HapticRumblePlay(haptic_, kStrength, static_cast<Uint32>(milliseconds))
                               : SDL_GameControllerRumble(controller_, 0xC000, 0xC000, static_cast<Uint32>(milliseconds));
    if (result != 0) {
      Log::Warning(std::string("[SdlHaptics.Vibrate] ") + SDL_GetError());
      return false;
    }
    return true;
  }

 private:
  SDL_Haptic* haptic_;
  SDL_GameController* controller_;
};

SDL_Haptic* OpenRumbleHaptic() {
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    // SDL_HapticRumblePlay needs this init first, so a device that fails it is closed and the next
    // tried.
    if (haptic && SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) return haptic;
    if (haptic) SDL_HapticClose(haptic);
  }
  return nullptr;
}

SDL_GameController* OpenRumbleController() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* controller = SDL_GameControllerOpen(i);
    if (controller && SDL_GameControllerHasRumble(controller) == SDL_TRUE) return controller;
    if (controller) SDL_GameControllerClose(controller);
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<Haptics> OpenHaptics() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Info(std::string("[SdlHaptics.Open] no haptics: ") + SDL_GetError());
    return CreateNullHaptics();
  }
  SDL_Haptic* haptic = OpenRumbleHaptic();
  SDL_GameController* controller = haptic ? nullptr : OpenRumbleController();
  if (!haptic && !controller) {
    // No SdlHaptics will exist to undo the init.
    SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
    Log::Info("[SdlHaptics.Open] no vibrator on this device");
    return CreateNullHaptics();
  }
  return std::make_unique<SdlHaptics>(haptic, controller);
}

}  // namespace host::sdl
