#pragma once
// One frame's pointer state, filled by the input manager and cleared by it
// after the frame. Positions are screen pixels (origin bottom-left), z = 0.
#include <glm/vec3.hpp>

namespace drawfight {

struct InputData {
  bool justPointerDown = false;  ///< a pointer went down this frame
  bool pointerDown = false;      ///< a pointer is held
  bool justPointerUp = false;    ///< the pointer was released this frame
  bool clicked = false;          ///< press and release on the input surface completed this frame
  glm::vec3 justPointerDownPosition{0.f};  ///< screen position of the last press
  glm::vec3 justPointerUpPosition{0.f};    ///< screen position of the last release
  glm::vec3 clickPosition{0.f};            ///< screen position of the last click
  bool justBeginDrag = false;    ///< a drag began this frame
  bool drag = false;             ///< a drag is in progress
  bool justEndDrag = false;      ///< a drag ended this frame
  /// The platform's current pointer position (the last event's), which the
  /// stroke capture reads every frame the pointer is held.
  glm::vec3 pointerPosition{0.f};
};

}  // namespace drawfight
