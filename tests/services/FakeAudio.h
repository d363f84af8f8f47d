#pragma once
// A sound device for the services' tests: clips are known by file name with
// a length each; the voices keep the device's own clock.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "services/ClipManager.h"

namespace services_test {

class FakeAudio final : public host::AudioDevice {
 public:
  explicit FakeAudio(int voices, std::map<std::string, double> lengths) : clock_(voices), lengths_(std::move(lengths)) {}

  int LoadClip(const std::filesystem::path& file) override {
    auto it = lengths_.find(file.string());
    if (it == lengths_.end() || it->second < 0) return kNoClip;
    loaded_[next_] = it->second;
    names_[next_] = it->first;
    ++loads;
    return next_++;
  }
  void UnloadClip(int clip) override {
    unloaded.push_back(names_[clip]);
    loaded_.erase(clip);
  }
  double ClipSeconds(int clip) const override {
    auto it = loaded_.find(clip);
    return it == loaded_.end() ? 0.0 : it->second;
  }
  int VoiceCount() const override { return clock_.Count(); }
  void Play(int voice, int clip, bool loop) override {
    clock_.Play(voice, ClipSeconds(clip), loop);
    played.push_back(names_[clip]);
    gains.resize(static_cast<size_t>(clock_.Count()), 0.f);
  }
  void Stop(int voice) override { clock_.Stop(voice); }
  void SetGain(int voice, float gain) override {
    gains.resize(static_cast<size_t>(clock_.Count()), 0.f);
    gains[static_cast<size_t>(voice)] = gain;
  }
  bool IsPlaying(int voice) const override { return clock_.IsPlaying(voice); }
  void SetPaused(bool p) override { paused = p; }
  void Advance(double seconds) override { clock_.Advance(seconds, paused); }

  /// A known resource path is its own file name ("Sounds/Damage"); a
  /// negative length stands for a file that is not sound.
  drawfight::ClipManager::Resolve Resolve() const {
    return [this](std::string_view path) -> std::optional<std::filesystem::path> {
      if (lengths_.find(std::string(path)) == lengths_.end()) return std::nullopt;
      return std::filesystem::path(path);
    };
  }

  int loads = 0;
  bool paused = false;
  std::vector<std::string> unloaded;
  std::vector<std::string> played;  ///< every clip started, in order
  std::vector<float> gains;

 private:
  host::VoiceClock clock_;
  std::map<std::string, double> lengths_;
  std::map<int, double> loaded_;
  std::map<int, std::string> names_;
  int next_ = 0;
};

}  // namespace services_test
