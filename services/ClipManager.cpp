/*
 * Loads sound clips by name, hands out shared pointers to them and evicts old ones. The ranked
 * list owns the clips in request order, while the map finds a clip's list position by name, so
 * both must change together. A clip counts as loading until Update resolves it, and Update is also
 * where the cache limit is applied.
 */
#include "services/ClipManager.h"

#include <utility>

#include "platform/log.h"

namespace drawfight {

ClipManager::ClipManager(host::AudioDevice& device, Resolve resolve, std::string rootPath, int cacheSize)
    : device_(device), resolve_(std::move(resolve)), rootPath_(std::move(rootPath)), cacheSize_(cacheSize) {
  if (!rootPath_.empty() && rootPath_.back() != '/') rootPath_ += '/';
}

ClipManager::~ClipManager() { UnloadAll(); }

SoundClip* ClipManager::Load(std::string_view name, bool useNativeAudio) {
  if (auto it = clips_.find(name); it != clips_.end()) {
    // Splicing moves the node without invalidating its iterator, so the map entry stays correct. A
    // clip that failed is found here too and is not read again until it has been unloaded.
    ranked_.splice(ranked_.begin(), ranked_, it->second);
    return it->second->get();
  }
  auto clip = std::make_unique<SoundClip>();
  clip->name = std::string(name);
  clip->useNativeAudio = useNativeAudio;
  // The device reads the file at once; the clip still counts as loading
  // until the next update, as with a loader that finishes later.
  const std::optional<std::filesystem::path> file = resolve_ ? resolve_(rootPath_ + clip->name) : std::nullopt;
  if (!file) {
    clip->exception = "can't load asset name=" + clip->name;
  } else {
    clip->deviceClip = device_.LoadClip(*file);
    if (clip->deviceClip == host::AudioDevice::kNoClip) {
      clip->exception = "the asset is not AudioClip type=" + file->extension().string();
    }
  }
  clip->requestDone = true;
  // A new clip has no reference yet; unless one is added before the next Update, that call may
  // already evict it.
  ranked_.push_front(std::move(clip));
  clips_.emplace(ranked_.front()->name, ranked_.begin());
  return ranked_.front().get();
}

void ClipManager::Update() {
  for (auto& clip : ranked_) {
    if (clip->resolved || !clip->requestDone) continue;
    clip->resolved = true;
    if (!clip->exception.empty()) host::Log::Error("[ClipManager.Update] " + clip->exception);
  }
  // From the least recently requested end, while beyond the cache size.
  auto it = ranked_.end();
  // With a cache size of 2 and ranking A, B, C, D where D is referenced, D is skipped, C and B go,
  // and A and D remain.
  while (static_cast<int>(ranked_.size()) > cacheSize_ && it != ranked_.begin()) {
    --it;
    if ((*it)->Referenced() || (*it)->Loading()) continue;
    // Step past the doomed clip first, since unloading invalidates its own iterator.
    auto doomed = it++;
    Unload(doomed);
  }
}

void ClipManager::Release(SoundClip& clip) {
  if (clip.referenceCount > 0) --clip.referenceCount;
}

void ClipManager::TryUnload(std::string_view name) {
  auto it = clips_.find(name);
  if (it == clips_.end()) return;
  SoundClip& clip = **it->second;
  Release(clip);
  if (!clip.Referenced() && !clip.Loading()) Unload(it->second);
}

void ClipManager::UnloadUnused() {
  for (auto it = ranked_.begin(); it != ranked_.end();) {
    auto next = std::next(it);
    if (!(*it)->Referenced() && !(*it)->Loading()) Unload(it);
    it = next;
  }
}

// Ignores references and loading state, so every clip pointer handed out earlier becomes invalid.
void ClipManager::UnloadAll() {
  while (!ranked_.empty()) Unload(ranked_.begin());
}

const SoundClip* ClipManager::Find(std::string_view name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second->get();
}

std::vector<std::string> ClipManager::Ranking() const {
  std::vector<std::string> names;
  for (const auto& clip : ranked_) names.push_back(clip->name);
  return names;
}

double ClipManager::Length(const SoundClip& clip) const {
  // Known as soon as the device has read the file, so that the first play of
  // a clip already has its true estimated end.
  return clip.deviceClip == host::AudioDevice::kNoClip ? 0.0 : device_.ClipSeconds(clip.deviceClip);
}

void ClipManager::Unload(std::list<std::unique_ptr<SoundClip>>::iterator it) {
  if ((*it)->deviceClip != host::AudioDevice::kNoClip) device_.UnloadClip((*it)->deviceClip);
  // The map entry goes first because the name used to find it lives in the clip that the next line
  // destroys.
  clips_.erase((*it)->name);
  ranked_.erase(it);
}

}  // namespace drawfight
