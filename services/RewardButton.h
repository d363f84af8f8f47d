#pragma once
// The button that offers a reward for watching an advertisement: greyed out
// with a spinning loading icon while no rewarded ad is ready, and inert once
// pressed until it is re-armed, so one press gives one reward.
#include <functional>
#include <string>

#include <glm/vec4.hpp>

namespace corvel::hypercasual {

class RewardButton {
 public:
  /// How the button looks this frame.
  struct Look {
    glm::vec4 baseColor{1.f};
    glm::vec4 movieIconColor{1.f};
    bool movieIconShown = true;
    bool loadingIconShown = false;
    float loadingIconDegrees = 0;  ///< turn of the loading icon about the view axis
  };

  glm::vec4 inactiveColorTint{0.5f, 0.5f, 0.5f, 1.f};
  std::string soundName;

  /// `free`: no advertisement is needed (the movie icon is hidden); a non-empty
  /// `textOverride` replaces the label. `colors`: the authored base and movie
  /// icon colours, restored when the button is ready.
  void ManualStart(std::function<void()> onDown, bool free, std::string textOverride, glm::vec4 baseColor,
                   glm::vec4 movieIconColor, std::function<void(const std::string&)> playSound = {});
  /// Once a frame with whether a rewarded ad is ready and the frame's seconds.
  void ManualUpdate(bool rewardedReady, float deltaTime);
  /// A press: ignored while loading, pressed, or not active in the scene.
  void OnPointerDown(bool activeInScene = true);
  void Reset() { _pressed = false; }

  bool Pressed() const { return _pressed; }
  bool Loading() const { return _loading; }
  const Look& CurrentLook() const { return _look; }
  const std::string& Label() const { return _label; }

 private:
  std::function<void()> _onDown;
  std::function<void(const std::string&)> _playSound;
  glm::vec4 _originalBaseColor{1.f};
  glm::vec4 _originalMovieIconColor{1.f};
  std::string _label;
  Look _look;
  bool _pressed = false;
  bool _loading = true;
};

}  // namespace corvel::hypercasual
