#pragma once
// The frame-rate overlay's figures: a smoothed frame rate, and a frame rate
// from a power mean of frame times that a few long frames pull well below the
// average (spikes show), with the render resolution.
#include <string>

#include <glm/vec2.hpp>

namespace corvel {

class FpsView {
 public:
  float spikePower = 8.f;
  float interpolation = 0.05f;  ///< share of each new frame in the smoothing

  /// One frame of `seconds` (unscaled); the smoothing runs shown or hidden.
  void Step(float seconds);
  /// Frames per second of the smoothed frame time.
  float AverageFps() const;
  /// Frames per second of the smoothed power mean of frame times.
  float SpikeFps() const;
  /// "AVG: 60.0\nSPK: 59.8\n720x1280 dpi=320".
  std::string Text(glm::ivec2 screen, float dpi) const;

  void Show() { _shown = true; }
  void Hide() { _shown = false; }
  bool Shown() const { return _shown; }

 private:
  float _frameTime = 1.f / 60.f;
  float _frameTimePowered = 0;
  bool _started = false;
  bool _shown = false;
};

}  // namespace corvel
