#pragma once
// A secret tap code on a 3 × 3 grid of the whole screen: cells are numbered
// 1 2 3 along the bottom row, 4 5 6 in the middle, 7 8 9 at the top. When
// the last taps spell the code, the bound action runs. It only watches the
// presses; every widget still gets them.
#include <functional>
#include <string>

#include <glm/vec2.hpp>

namespace corvel {

class HiddenCommand {
 public:
  /// `password`: digits 1 to 9. An empty code, or one with any other
  /// character, can never be tapped (the action never runs).
  explicit HiddenCommand(std::string password);

  void SetOnMatch(std::function<void()> onMatch) { _onMatch = std::move(onMatch); }
  /// One look at the pointer (once a frame, or per pointer event): a new
  /// press at `position` (pixels, origin bottom-left) on a screen of `screen`
  /// pixels adds its cell.
  void Look(bool pressed, glm::vec2 position, glm::ivec2 screen);
  /// The cell digit of a position, or 0 outside the screen.
  static char Cell(glm::vec2 position, glm::ivec2 screen);

 private:
  std::string _password;
  std::string _word;
  bool _down = false;
  std::function<void()> _onMatch;
};

}  // namespace corvel
