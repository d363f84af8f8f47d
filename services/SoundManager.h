#pragma once
// The game's sound: music on two channels that cross-fade, sound effects on a
// fixed pool of channels, all levels in decibels, clips loaded by name from
// the sound folder through a reference-counted cache. A refused play
// returns kRefused. Time is the unscaled frame time given to ManualUpdate.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/ClipManager.h"
#include "services/SoundChannel.h"

namespace drawfight {

class SoundManager {
 public:
  static constexpr int kRefused = -2147483647;

  struct Settings {
    int seChannelCount = 4;
    float masterVolume = 0;  ///< dB
    float bgmVolume = 0;     ///< dB
    float seVolume = 0;      ///< dB
    bool muted = false;
    std::string assetRootPath = "Sounds";
    float silenceDb = -80;
    int clipCacheSize = 32;
  };

  /// The device needs seChannelCount + 2 voices (effects first, then music).
  SoundManager(host::AudioDevice& device, ClipManager::Resolve resolve, Settings settings);
  ~SoundManager();

  bool Muted() const { return settings_.muted; }
  void SetMuted(bool muted) { settings_.muted = muted; }
  float MasterVolume() const { return settings_.masterVolume; }
  void SetMasterVolume(float decibels) { settings_.masterVolume = decibels; }

  bool BgmPlaying() const;
  bool BgmLooping() const;
  /// Clip name of the current music, or "".
  std::string BgmName() const;
  bool IsClipLoading(std::string_view name) const;
  bool IsAnyClipLoading(const std::vector<std::string>& names) const;

  /// The old music fades out over `fadeOut` s while the new one starts after
  /// (fadeOut − overlap) s and fades in over `fadeIn` s.
  void PlayBgm(std::string_view name, float volume = 0, bool loop = true, float fadeOut = 0.5f, float fadeIn = 0,
               float overlap = 0, bool ignoreSame = true);
  /// The music waits, paused, until the current one has ended.
  void ReserveBgm(std::string_view name, float volume = 0, bool loop = true, float fadeIn = 0, bool ignoreSame = true);
  void StopBgm(float fadeDuration = 0.5f);

  /// The channel index, or kRefused (muted, silent level, no channel free).
  int PlaySe(std::string_view name, float volume = 0, bool loop = false, bool stopSame = true, float pitch = 1,
             float delay = 0, bool useNativeAudio = false);
  void StopSe(int channelIndex, float fadeDuration = 0);
  void StopSe(std::string_view name, float fadeDuration = 0);
  void StopAllLoopSe();
  void StopAllSe();
  void StopAll(bool immediately);

  void Preload(std::string_view name, bool useNativeAudio = false);
  void Preload(const std::vector<std::string>& names, bool useNativeAudio = false);
  void UnloadUnused() { clips_.UnloadUnused(); }

  /// Pauses every channel where it stands (focus loss), or resumes them.
  void SetPaused(bool paused);
  void ManualUpdate(float deltaTime);
  void Dispose();

  const SoundChannel& SeChannel(int index) const { return *se_[static_cast<size_t>(index)]; }
  const SoundChannel& BgmChannel(int index) const { return *bgm_[static_cast<size_t>(index)]; }
  int NextBgmChannelIndex() const { return nextBgm_; }
  const ClipManager& Clips() const { return clips_; }
  double Now() const { return now_; }

 private:
  void PlayBgmInternal(std::string_view name, float volume, bool loop, float fadeOut, float fadeIn, float overlap,
                       bool ignoreSame, bool reserved);
  SoundChannel& CurrentBgm() { return *bgm_[static_cast<size_t>(1 - nextBgm_)]; }
  const SoundChannel& CurrentBgm() const { return *bgm_[static_cast<size_t>(1 - nextBgm_)]; }
  float SeModifier() const { return settings_.masterVolume + settings_.seVolume; }
  float BgmModifier() const { return settings_.masterVolume + settings_.bgmVolume; }

  host::AudioDevice& device_;
  Settings settings_;
  ClipManager clips_;
  std::vector<std::unique_ptr<SoundChannel>> se_;
  std::vector<std::unique_ptr<SoundChannel>> bgm_;
  int nextBgm_ = 0;
  bool bgmReserved_ = false;
  bool paused_ = false;
  double now_ = 0;
};

}  // namespace drawfight
