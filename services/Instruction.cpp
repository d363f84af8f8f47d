#include "services/Instruction.h"

#include <algorithm>
#include <cmath>

namespace corvel::hypercasual {

void Instruction::Show() {
  _visible = true;
  _time = 0;
  ManualUpdate(0);
}

void Instruction::ManualUpdate(float deltaTime) {
  if (!_visible) return;
  _time += deltaTime;
  // A slide of no length would divide by zero: the finger then rests at the start.
  const float phase = moveDuration > 0 ? _time / moveDuration - std::floor(_time / moveDuration) : 0.f;
  const float e = std::clamp(1.f - (1.f - phase) * (1.f - phase), 0.f, 1.f);
  _position = start + (end - start) * e;
  _opacity = 1.f - e;
}

}  // namespace corvel::hypercasual
