#pragma once
// The sound device the game's sound manager plays through: clips loaded from
// files, a fixed set of voices that each play one clip at a linear gain, and
// a pause for the whole output. Implemented on the mixer library in
// platform/audio; NullAudio (below) keeps the same bookkeeping without any
// output, for tests and runs without a sound device.
//
// Time on the device is the game's unscaled frame time, handed over with
// Advance once per frame: a voice is playing from its Play until the clip's
// length has passed on that clock (or until Stop; a looping voice plays until
// stopped). The game therefore sees the same voice states in every run of
// one seed, whatever the output device does.
#include <filesystem>
#include <memory>
#include <vector>

namespace host {

class AudioDevice {
 public:
  static constexpr int kNoClip = -1;

  virtual ~AudioDevice() = default;

  /// Loads a sound file (WAV); a clip id, or kNoClip when the file cannot be
  /// read as sound (logged as a warning).
  virtual int LoadClip(const std::filesystem::path& file) = 0;
  /// Frees a clip; voices playing it stop.
  virtual void UnloadClip(int clip) = 0;
  /// The clip's length in seconds (0 for an unknown id).
  virtual double ClipSeconds(int clip) const = 0;

  /// Number of voices (fixed when the device is opened).
  virtual int VoiceCount() const = 0;
  /// Starts `clip` on `voice` from its beginning, replacing what it played.
  virtual void Play(int voice, int clip, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  /// Linear gain 0..1 of the voice (values above 1 count as 1).
  virtual void SetGain(int voice, float gain) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  /// Pauses or resumes the whole output (focus loss); paused time does not
  /// count towards the voices' lengths.
  virtual void SetPaused(bool paused) = 0;
  /// The frame's unscaled seconds.
  virtual void Advance(double seconds) = 0;
};

/// Length in seconds of a PCM WAV file from its header, or a negative value
/// when the file is not one.
double WavFileSeconds(const std::filesystem::path& file);

/// Voice bookkeeping on the frame clock, shared by the devices.
class VoiceClock {
 public:
  explicit VoiceClock(int voices);
  void Play(int voice, double seconds, bool loop);
  void Stop(int voice);
  bool IsPlaying(int voice) const;
  /// Counts only while not paused.
  void Advance(double seconds, bool paused);
  int Count() const { return static_cast<int>(ends_.size()); }
  double Now() const { return now_; }

 private:
  double now_ = 0;
  std::vector<double> ends_;  ///< when each voice stops (seconds on this clock); < 0 idle
};

/// A device with voices and clip lengths but no output.
std::unique_ptr<AudioDevice> CreateNullAudio(int voices);

}  // namespace host
