/*
 * Chooses which channel plays what and drives the channels from ManualUpdate. Effects take a slot
 * from a pool; music alternates between two channels, where nextBgm_ takes the next request and
 * the other one is current. PlayBgmInternal turns this index on plays, reservations and stops
 * alike. Volume settings reach the channels as a modifier passed anew in each update, so a change
 * also affects sounds already running.
 */
#include "services/SoundManager.h"

#include <limits>
#include <utility>

namespace drawfight {

namespace {
constexpr float kReservedOverlap = -std::numeric_limits<float>::infinity();
}

SoundManager::SoundManager(host::AudioDevice& device, ClipManager::Resolve resolve, Settings settings)
    : device_(device),
      settings_(std::move(settings)),
      clips_(device, std::move(resolve), settings_.assetRootPath, settings_.clipCacheSize) {
  // Effects hold voices 0 to seChannelCount - 1 and music the two after them: with 4 effect
  // channels, music has voices 4 and 5.
  for (int i = 0; i < 2; ++i) {
    bgm_.push_back(std::make_unique<SoundChannel>(device_, clips_, settings_.seChannelCount + i,
                                                  "BgmChannel" + std::to_string(i)));
  }
  for (int i = 0; i < settings_.seChannelCount; ++i) {
    se_.push_back(std::make_unique<SoundChannel>(device_, clips_, i, "SeChannel" + std::to_string(i)));
  }
}

SoundManager::~SoundManager() { Dispose(); }

// A track still fading out on the other channel counts here, while BgmLooping and BgmName look at
// the current channel.
bool SoundManager::BgmPlaying() const { return bgm_[0]->Playing() || bgm_[1]->Playing(); }

bool SoundManager::BgmLooping() const { return CurrentBgm().Playing() && CurrentBgm().Looping(); }

std::string SoundManager::BgmName() const {
  const std::string* name = CurrentBgm().ClipName();
  return name ? *name : std::string();
}

bool SoundManager::IsClipLoading(std::string_view name) const {
  const SoundClip* clip = clips_.Find(name);
  return clip && clip->Loading();
}

bool SoundManager::IsAnyClipLoading(const std::vector<std::string>& names) const {
  for (const std::string& name : names) {
    if (IsClipLoading(name)) return true;
  }
  return false;
}

int SoundManager::PlaySe(std::string_view name, float volume, bool loop, bool stopSame, float pitch, float delay,
                         bool useNativeAudio) {
  // Levels add up in decibels: master -10, effects -20 and volume -50 make -80, which a silence
  // level of -80 refuses.
  if (settings_.muted || settings_.silenceDb >= SeModifier() + volume) return kRefused;
  int chosen = -1;
  int freeChannel = -1;
  int oldest = -1;
  // The scan settles on the first channel already holding this clip if stopSame is set, else the
  // lowest free one, else the one due to end first.
  for (int i = 0; i < static_cast<int>(se_.size()); ++i) {
    SoundChannel& channel = *se_[static_cast<size_t>(i)];
    if (!channel.Busy()) {
      if (freeChannel < 0) freeChannel = i;
      continue;
    }
    const std::string* playing = channel.ClipName();
    if (stopSame && playing && *playing == name) {
      channel.StopImmediately();
      chosen = i;
      break;
    }
    if (oldest < 0 || channel.EstimatedEndTime() < se_[static_cast<size_t>(oldest)]->EstimatedEndTime()) {
      oldest = i;
    }
  }
  if (chosen < 0) chosen = freeChannel;
  // Loops end at infinity, so an infinite earliest end means that the whole pool is looping, and
  // the request is refused. With ends at 3, 5 and 4 s, the channel ending at 3 gives way.
  if (chosen < 0 && oldest >= 0 && se_[static_cast<size_t>(oldest)]->EstimatedEndTime() < SoundChannel::kForever) {
    chosen = oldest;
  }
  if (chosen < 0) return kRefused;
  SoundClip* clip = clips_.Load(name, useNativeAudio);
  SoundChannel::Request request;
  request.volume = volume;
  request.modifier = SeModifier();
  request.loop = loop;
  request.pitch = pitch;
  request.delay = delay;
  se_[static_cast<size_t>(chosen)]->RequestPlay(*clip, request, settings_.silenceDb, now_);
  return chosen;
}

void SoundManager::PlayBgm(std::string_view name, float volume, bool loop, float fadeOut, float fadeIn, float overlap,
                           bool ignoreSame) {
  // A refusal comes before the old music is told to stop, so that music plays on.
  if (settings_.muted || settings_.silenceDb >= BgmModifier() + volume) return;
  PlayBgmInternal(name, volume, loop, fadeOut, fadeIn, overlap, ignoreSame, false);
}

void SoundManager::ReserveBgm(std::string_view name, float volume, bool loop, float fadeIn, bool ignoreSame) {
  if (settings_.muted || settings_.silenceDb >= BgmModifier() + volume) return;
  PlayBgmInternal(name, volume, loop, 0, fadeIn, kReservedOverlap, ignoreSame, true);
}

// The empty name skips the request but still turns nextBgm_, so the fading track no longer counts
// as the current one. The mute check is not on this path.
void SoundManager::StopBgm(float fadeDuration) { PlayBgmInternal({}, 0, false, fadeDuration, 0, 0, false, false); }

void SoundManager::PlayBgmInternal(std::string_view name, float volume, bool loop, float fadeOut, float fadeIn,
                                   float overlap, bool ignoreSame, bool reserved) {
  if (ignoreSame && !name.empty() && name == BgmName()) return;
  if (reserved) {
    bgmReserved_ = true;
    // A reserved track waits by being paused, not by a delay, so both times become 0 and the
    // infinite overlap never reaches the subtraction below.
    overlap = 0;
    fadeOut = 0;
  } else {
    bgmReserved_ = false;
    SoundChannel& current = CurrentBgm();
    if (current.Busy()) {
      current.Stop(fadeOut, settings_.silenceDb);
    } else {
      fadeOut = 0;
      // With nothing to fade out there is nothing to overlap; a negative overlap stays and delays
      // the start by that time.
      if (overlap > 0) overlap = 0;
    }
  }
  if (!name.empty()) {
    SoundClip* clip = clips_.Load(name, false);
    SoundChannel::Request request;
    request.volume = volume;
    request.modifier = BgmModifier();
    request.loop = loop;
    // A fade-out of 0.5 s with an overlap of 0.2 s starts the new track after 0.3 s.
    request.delay = fadeOut - overlap;
    request.fadeIn = fadeIn;
    request.paused = bgmReserved_;
    bgm_[static_cast<size_t>(nextBgm_)]->RequestPlay(*clip, request, settings_.silenceDb, now_);
  }
  nextBgm_ = 1 - nextBgm_;
}

void SoundManager::StopSe(int channelIndex, float fadeDuration) {
  // kRefused is negative, so a refused PlaySe result passed on here does nothing.
  if (channelIndex >= 0 && channelIndex < static_cast<int>(se_.size())) {
    se_[static_cast<size_t>(channelIndex)]->Stop(fadeDuration, settings_.silenceDb);
  }
}

void SoundManager::StopSe(std::string_view name, float fadeDuration) {
  for (auto& channel : se_) {
    if (const std::string* playing = channel->ClipName(); playing && *playing == name) {
      channel->Stop(fadeDuration, settings_.silenceDb);
    }
  }
}

void SoundManager::StopAllLoopSe() {
  for (auto& channel : se_) {
    if (channel->Looping()) channel->StopImmediately();
  }
}

void SoundManager::StopAllSe() {
  for (auto& channel : se_) channel->StopImmediately();
}

void SoundManager::StopAll(bool immediately) {
  if (immediately) {
    for (auto& channel : bgm_) channel->StopImmediately();
    bgmReserved_ = false;
  } else {
    StopBgm(0.5f);
  }
  StopAllSe();
}

void SoundManager::Preload(std::string_view name, bool useNativeAudio) { clips_.Load(name, useNativeAudio); }

void SoundManager::Preload(const std::vector<std::string>& names, bool useNativeAudio) {
  for (const std::string& name : names) Preload(name, useNativeAudio);
}

void SoundManager::SetPaused(bool paused) {
  paused_ = paused;
  device_.SetPaused(paused);
}

void SoundManager::ManualUpdate(float deltaTime) {
  if (paused_) return;  // time away does not run fades, delays or the one-shots' ends
  now_ += deltaTime;
  clips_.Update();
  for (auto& channel : se_) channel->Update(deltaTime, SeModifier(), settings_.silenceDb);
  for (auto& channel : bgm_) channel->Update(deltaTime, BgmModifier(), settings_.silenceDb);
  // The reserved music is the current one; it waits on the one before it.
  if (bgmReserved_ && !bgm_[static_cast<size_t>(nextBgm_)]->Busy()) {
    // The channels have had their update by now, so the released track can start in the next one
    // at the earliest.
    CurrentBgm().SetPaused(false);
    bgmReserved_ = false;
  }
}

void SoundManager::Dispose() {
  // The channels hold pointers to the clips, so they let go of them before the cache is emptied.
  for (auto& channel : se_) channel->StopImmediately();
  for (auto& channel : bgm_) channel->StopImmediately();
  clips_.UnloadAll();
}

}  // namespace drawfight
