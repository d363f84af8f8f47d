#pragma once
// "Canvas": the root of an interface drawn over the 3D picture (screen
// overlay), with its scaler.
//
//   {"type": "Canvas", "sortingOrder": 10, "referenceResolution": [720, 1280],
//    "matchWidthOrHeight": 0.5, "scaleWithScreen": true}
//
// Canvas units are reference pixels: the canvas is scaled so that the
// reference resolution fits the screen, blending between matching the width
// (0) and the height (1) on a logarithmic scale. Canvases draw in increasing
// `sortingOrder` (ties: scene order); the top-most takes the pointer first.
// A canvas below another canvas is drawn as part of it.
#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/core/scene.h"

namespace host {

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  glm::vec2 referenceResolution{720.0f, 1280.0f};
  float matchWidthOrHeight = 0.5f;  ///< 0 width .. 1 height
  bool scaleWithScreen = true;      ///< false: one canvas unit per pixel

  void OnEnable() override;
  /// Screen pixels per canvas unit for the current screen.
  float ScaleFactor() const;
  /// The canvas size in canvas units (the root rectangle's size).
  glm::vec2 Size() const;
  glm::vec2 ScreenToCanvas(glm::vec2 screen) const { return screen / ScaleFactor(); }
  glm::vec2 CanvasToScreen(glm::vec2 canvas) const { return canvas * ScaleFactor(); }
  /// True for a canvas with no canvas above it.
  bool IsRoot() const;
  std::uint64_t EnableOrder() const { return enableOrder_; }

 private:
  std::uint64_t enableOrder_ = 0;
};

/// Scale factor of a canvas scaler for a screen (pixels) and reference
/// resolution: exp(lerp(log(w/rw), log(h/rh), match)).
float CanvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float match);

}  // namespace host
