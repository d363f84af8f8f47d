#pragma once
// Frame time as the game should see it: a long stall (a debugger, the app in
// the background, a slow first frame) must not become one giant step that
// throws the fighters across the stage.
namespace host {

class FrameTimeClamp {
 public:
  /// `maxDelta`: longest frame passed on, seconds; `resumeDelta`: the frame
  /// time used for the first frame after focus returns, seconds.
  explicit FrameTimeClamp(double maxDelta = 0.1, double resumeDelta = 1.0 / 60.0)
      : maxDelta_(maxDelta), resumeDelta_(resumeDelta) {}

  /// Seconds since the previous call, clamped to [0, maxDelta]; the first call
  /// and the first call after FocusReturned give `resumeDelta`. `now` in seconds.
  double Next(double now);
  /// The window got focus back: the time spent away is not game time.
  void FocusReturned() { resume_ = true; }

 private:
  double maxDelta_;
  double resumeDelta_;
  double last_ = 0.0;
  bool resume_ = true;
};

}  // namespace host
