/*
 * Takes one device voice through request, wait, play, fade and release. RequestPlay takes a
 * reference on the clip and sets the levels; each unpaused Update then runs down the delay, starts
 * the voice once the clip has loaded and moves the fade. A fade-out that reaches silence and a
 * one-shot that ends both go through StopImmediately, which gives the clip back.
 */
#include "services/SoundChannel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace drawfight {

float ToDecibel(float linear) { return linear > 0 ? 20.f * std::log10(linear) : -std::numeric_limits<float>::max(); }

float FromDecibel(float decibels) { return std::pow(10.f, decibels / 20.f); }

SoundChannel::SoundChannel(host::AudioDevice& device, ClipManager& clips, int voice, std::string name)
    : device_(device), clips_(clips), voice_(voice), name_(std::move(name)) {}

void SoundChannel::RequestPlay(SoundClip& clip, const Request& request, float silenceDb, double now) {
  if (clip.Failed()) return;
  StopImmediately();
  baseVolume_ = request.volume;
  volume_ = request.volume;
  loop_ = request.loop;
  pitch_ = request.pitch;  // the device plays at the clip's own pitch; the game asks for 1 only
  clip_ = &clip;
  clips_.AddReference(clip);
  playRequested_ = true;
  if (request.fadeIn > 0) {
    fadeSpeed_ = (request.volume - silenceDb) / request.fadeIn;
    fadedVolume_ = silenceDb;
  } else {
    fadeSpeed_ = 0;
    fadedVolume_ = request.volume;
  }
  // The gain is set before Update can start the voice, so it does not begin at the previous
  // sound's level.
  Apply(fadedVolume_ + request.modifier);
  delay_ = request.delay;
  paused_ = request.paused;
  Update(0.f, request.modifier, silenceDb);
  estimatedEnd_ = request.loop ? kForever : now + clips_.Length(clip);
}

// The speed is measured from the full base volume: 0 to -80 dB in 0.5 s is -160 dB/s, so a sound
// still fading in at -40 dB is silent after 0.25 s.
void SoundChannel::Stop(float duration, float silenceDb) {
  // A zero duration gives an infinite speed: the next update stops it.
  fadeSpeed_ = duration > 0 ? (silenceDb - baseVolume_) / duration : -std::numeric_limits<float>::infinity();
}

void SoundChannel::StopImmediately() {
  if (playing_) device_.Stop(voice_);
  if (clip_) clips_.Release(*clip_);
  clip_ = nullptr;
  playRequested_ = false;
  actuallyStarted_ = false;
  playing_ = false;
}

void SoundChannel::Update(float dt, float modifier, float silenceDb) {
  if (paused_) return;
  if (playRequested_) {
    const float before = delay_;
    delay_ -= dt;
    // The delay is tested as it was before this step: with 0.1 s left and steps of 0.06 s, two
    // updates return and the third starts the clip.
    if (before > 0 || !clip_ || clip_->Loading()) return;
    playRequested_ = false;
    if (!clip_->Failed()) {
      device_.Play(voice_, clip_->deviceClip, loop_);
      playing_ = true;
    }
  }
  if (!playing_) return;
  if (fadeSpeed_ != 0) {
    fadedVolume_ = std::clamp(fadedVolume_ + fadeSpeed_ * dt, silenceDb, 0.f);
    // Infinity times a zero dt is NaN, which clamp lets through, so silence is set outright.
    if (std::isinf(fadeSpeed_) && fadeSpeed_ < 0) fadedVolume_ = silenceDb;
    if (fadeSpeed_ > 0 && fadedVolume_ >= baseVolume_) {
      fadedVolume_ = baseVolume_;
      fadeSpeed_ = 0;
    } else if (fadeSpeed_ < 0 && fadedVolume_ <= silenceDb) {
      StopImmediately();
      return;
    }
  }
  if (device_.IsPlaying(voice_)) {
    const float level = fadedVolume_ + modifier;
    if (level != volume_) Apply(level);
    // Until the device has once reported the voice as playing, a false answer is not taken for the
    // end.
    actuallyStarted_ = true;
  } else if (actuallyStarted_) {
    StopImmediately();  // the one-shot ended
  }
}

void SoundChannel::Apply(float level) {
  volume_ = level;
  device_.SetGain(voice_, FromDecibel(level));
}

}  // namespace drawfight
