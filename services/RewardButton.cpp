/*
 * Runs the state of a rewarded-ad button and the look drawn for it. ManualUpdate sets the loading
 * state from ad readiness each frame, and OnPointerDown accepts a press only when that state is
 * clear. A press then blocks further ones until Reset.
 */
#include "services/RewardButton.h"

#include <cmath>

namespace corvel::hypercasual {

void RewardButton::ManualStart(std::function<void()> onDown, bool free, std::string textOverride, glm::vec4 baseColor,
                               glm::vec4 movieIconColor, std::function<void(const std::string&)> playSound) {
  _onDown = std::move(onDown);
  _playSound = std::move(playSound);
  _pressed = false;
  _look.movieIconShown = !free;
  // An empty override leaves the present label in place.
  if (!textOverride.empty()) _label = std::move(textOverride);
  _originalBaseColor = baseColor;
  _originalMovieIconColor = movieIconColor;
  _look.baseColor = baseColor;
  _look.movieIconColor = movieIconColor;
}

void RewardButton::ManualUpdate(bool rewardedReady, float deltaTime) {
  _loading = !rewardedReady;
  if (_loading || _pressed) {
    _look.baseColor = inactiveColorTint;
    _look.movieIconColor = inactiveColorTint;
    // A pressed button stays grey but shows no spinner, since it is waiting for Reset and not for
    // an ad.
    _look.loadingIconShown = !_pressed;
    // One turn a second; kept within a turn so a long wait never loses precision.
    if (!_pressed) _look.loadingIconDegrees = std::fmod(_look.loadingIconDegrees + 360.f * deltaTime, 360.f);
    return;
  }
  _look.baseColor = _originalBaseColor;
  _look.movieIconColor = _originalMovieIconColor;
  _look.loadingIconShown = false;
}

void RewardButton::OnPointerDown(bool activeInScene) {
  if (_pressed || _loading || !activeInScene) return;
  // The press arms nothing twice: the button waits for Reset.
  _pressed = true;
  if (_playSound && !soundName.empty()) _playSound(soundName);
  // Called last, with the press already recorded: a second press from inside the callback is
  // ignored, and a Reset made there stays in effect.
  if (_onDown) _onDown();
}

}  // namespace corvel::hypercasual
