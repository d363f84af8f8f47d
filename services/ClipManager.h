#pragma once
// The sound manager's clips: loaded once by name from the sound folder,
// shared by reference count, and kept in a cache of unreferenced clips that
// evicts the least recently requested first.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"

namespace drawfight {

/// One clip by name. Loading until the clip manager's next update resolves it.
struct SoundClip {
  std::string name;
  int referenceCount = 0;
  bool useNativeAudio = false;  ///< carried with the clip; not used on this platform
  int deviceClip = host::AudioDevice::kNoClip;
  std::string exception;        ///< why the clip failed to load; empty otherwise
  bool requestDone = false;     ///< the load request has finished (either way)
  bool resolved = false;        ///< the update has looked at the finished request

  bool Loading() const { return !resolved; }
  bool Failed() const { return resolved && !exception.empty(); }
  bool Referenced() const { return referenceCount > 0; }
};

class ClipManager {
 public:
  /// The sound file of a resource path ("Sounds/Damage"), or nothing.
  using Resolve = std::function<std::optional<std::filesystem::path>(std::string_view)>;

  /// `rootPath` is the sound folder ("Sounds"); "/" is added when not empty.
  ClipManager(host::AudioDevice& device, Resolve resolve, std::string rootPath, int cacheSize);
  ~ClipManager();
  ClipManager(const ClipManager&) = delete;
  ClipManager& operator=(const ClipManager&) = delete;

  /// The clip of `name`, moved to the front of the ranking; a new name starts
  /// loading. Never null.
  SoundClip* Load(std::string_view name, bool useNativeAudio);
  /// Resolves finished loads (a missing or unreadable clip is logged as an
  /// error once), then evicts unreferenced clips beyond the cache size, least
  /// recently requested first.
  void Update();
  void AddReference(SoundClip& clip) { ++clip.referenceCount; }
  void Release(SoundClip& clip);
  /// Drops one reference of `name` and unloads it when none is left.
  void TryUnload(std::string_view name);
  void UnloadUnused();
  void UnloadAll();

  int Count() const { return static_cast<int>(clips_.size()); }
  const SoundClip* Find(std::string_view name) const;
  /// Names from most to least recently requested.
  std::vector<std::string> Ranking() const;
  /// Seconds; 0 until the file has been read.
  double Length(const SoundClip& clip) const;

 private:
  void Unload(std::list<std::unique_ptr<SoundClip>>::iterator it);

  host::AudioDevice& device_;
  Resolve resolve_;
  std::string rootPath_;
  int cacheSize_;
  std::list<std::unique_ptr<SoundClip>> ranked_;  ///< most recently requested first
  std::map<std::string, std::list<std::unique_ptr<SoundClip>>::iterator, std::less<>> clips_;
};

}  // namespace drawfight
