/*
 * Turns presses into grid digits and compares the latest ones, as many as the code is long, with
 * the code.
 */
#include "services/HiddenCommand.h"

#include <cmath>

namespace corvel {

HiddenCommand::HiddenCommand(std::string password) : _password(std::move(password)) {
  bool valid = !_password.empty();
  for (char c : _password) valid = valid && c >= '1' && c <= '9';
  // Blanks are never a cell's digit, so an unusable code never matches.
  if (!valid) _password = std::string(_password.empty() ? 4 : _password.size(), ' ');
  _word = std::string(_password.size(), ' ');
}

char HiddenCommand::Cell(glm::vec2 position, glm::ivec2 screen) {
  if (screen.x <= 0 || screen.y <= 0) return 0;
  // On 1080 × 1920 pixels, (900, 100) gives column 2 and row 0, so '3'.
  const int column = static_cast<int>(std::floor(3.f * position.x / static_cast<float>(screen.x)));
  const int row = static_cast<int>(std::floor(3.f * position.y / static_cast<float>(screen.y)));
  if (column < 0 || column > 2 || row < 0 || row > 2) return 0;
  return static_cast<char>('1' + column + 3 * row);
}

void HiddenCommand::Look(bool pressed, glm::vec2 position, glm::ivec2 screen) {
  if (pressed && !_down) {
    if (const char cell = Cell(position, screen)) {
      // The oldest digit drops out, so wrong taps beforehand do no harm.
      _word.erase(0, 1);
      _word += cell;
      if (_word == _password && _onMatch) _onMatch();
    }
  }
  // Kept for presses outside the grid too: dragging one in adds no cell.
  _down = pressed;
}

}  // namespace corvel
