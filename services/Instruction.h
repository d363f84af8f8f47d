#pragma once
// The looping finger hint: the finger slides from `start` to `end` with an
// easing-out motion, fading as it goes, and starts again every `moveDuration`
// seconds while shown.
#include <glm/vec2.hpp>

namespace corvel::hypercasual {

class Instruction {
 public:
  glm::vec2 start{0.f};  ///< anchored position, pixels
  glm::vec2 end{0.f};
  float moveDuration = 1.f;  ///< seconds per slide

  void Show();
  void Hide() { _visible = false; }
  bool Visible() const { return _visible; }
  /// Advances by `deltaTime` seconds while shown.
  void ManualUpdate(float deltaTime);

  glm::vec2 FingerPosition() const { return _position; }
  float FingerOpacity() const { return _opacity; }

 private:
  float _time = 0;
  glm::vec2 _position{0.f};
  float _opacity = 1.f;
  bool _visible = false;
};

}  // namespace corvel::hypercasual
