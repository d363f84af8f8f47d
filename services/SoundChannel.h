#pragma once
// One voice of the sound manager: a requested clip waits for its delay and
// its load, plays, fades in or out in decibels, and lets go of its clip when
// it ends or is stopped. Levels are decibels (0 full, the silence level
// silent); the device gets FromDecibel(faded level + modifier).
#include <limits>
#include <string>

#include "services/ClipManager.h"

namespace drawfight {

/// 20·log10(v) for v > 0, else the lowest float.
float ToDecibel(float linear);
/// 10^(dB/20).
float FromDecibel(float decibels);

class SoundChannel {
 public:
  static constexpr double kForever = std::numeric_limits<double>::infinity();

  SoundChannel(host::AudioDevice& device, ClipManager& clips, int voice, std::string name);

  /// What a play request carries. `fadeIn` > 0 rises from silence to `volume`.
  struct Request {
    float volume = 0;    ///< dB
    float modifier = 0;  ///< dB: master + music or effects volume
    bool loop = false;
    float pitch = 1;
    float delay = 0;     ///< s
    float fadeIn = 0;    ///< s
    bool paused = false;
  };
  /// Plays `clip` (a failed clip: nothing happens). `now` is the manager's
  /// clock, for the estimated end.
  void RequestPlay(SoundClip& clip, const Request& request, float silenceDb, double now);
  /// Fades out over `duration` s and stops (0: at the next update).
  void Stop(float duration, float silenceDb);
  void StopImmediately();
  void Update(float dt, float modifier, float silenceDb);

  bool Busy() const { return playRequested_ || playing_; }
  bool Playing() const { return playing_; }
  bool Looping() const { return loop_ && Busy(); }
  bool Paused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }
  const std::string* ClipName() const { return clip_ ? &clip_->name : nullptr; }
  double EstimatedEndTime() const { return estimatedEnd_; }
  float FadedVolume() const { return fadedVolume_; }
  float BaseVolume() const { return baseVolume_; }
  float Delay() const { return delay_; }
  const std::string& Name() const { return name_; }
  int Voice() const { return voice_; }

 private:
  void Apply(float level);

  host::AudioDevice& device_;
  ClipManager& clips_;
  int voice_;
  std::string name_;
  SoundClip* clip_ = nullptr;
  bool playing_ = false;
  bool playRequested_ = false;
  bool actuallyStarted_ = false;
  bool paused_ = false;
  bool loop_ = false;
  float pitch_ = 1;
  float delay_ = 0;
  float baseVolume_ = 0;
  float volume_ = 0;       ///< level last applied (dB, with the modifier)
  float fadeSpeed_ = 0;    ///< dB per second
  float fadedVolume_ = 0;  ///< dB
  double estimatedEnd_ = 0;
};

}  // namespace drawfight
