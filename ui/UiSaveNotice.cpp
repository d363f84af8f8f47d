/*
 * Shows a banner when the storage reports a failed write, at most once in the component's life.
 * Update first watches the failure count; once Show has set _shown it only runs the fade, and
 * after Hide it returns early, because _shown stays set.
 */
#include "ui/UiSaveNotice.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/storage.h"
#include "platform/format.h"
#include "platform/log.h"
#include "util/ResourcesUtil.h"

namespace drawfight {

UiSaveNotice* UiSaveNotice::Ensure(host::Scene& scene) {
  for (size_t i = 0; i < scene.RootCount(); ++i) {
    host::SceneObject& root = scene.Root(i);
    // A destroyed root can still be in the scene's list; taking its notice would hand out one that
    // is about to go.
    if (root.IsDestroyed()) continue;
    if (auto* notice = root.GetComponent<UiSaveNotice>()) return notice;
  }
  auto* notice = util::ResourcesUtil::Instantiate<UiSaveNotice>(kTemplate, nullptr);
  if (!notice) host::Log::Error(std::string("[UiSaveNotice] no UiSaveNotice in ") + kTemplate);
  return notice;
}

void UiSaveNotice::Awake() {
  if (host::SceneObject* canvas = Object().FindChild("Canvas")) {
    _group = canvas->GetComponent<host::CanvasGroup>();
    _banner = canvas->FindChild("Banner");
  }
  Hide();
}

void UiSaveNotice::Update() {
  if (!_shown) {
    const host::Storage* storage = host::CurrentStorage();
    if (storage && storage->FailedWrites() > 0) Show(storage->FailedWrites());
    return;
  }
  if (!Showing()) return;
  _seconds += host::HostContext::Current().time.unscaledDeltaTime;
  const float alpha = AlphaAt(_seconds);
  if (alpha <= 0.f) {
    Hide();
    return;
  }
  if (_group) _group->alpha = alpha;
}

bool UiSaveNotice::Showing() const { return _banner && _banner->ActiveSelf(); }

void UiSaveNotice::Show(std::uint64_t failedWrites) {
  _shown = true;
  _seconds = 0.f;
  host::Log::Warning(host::Format("[UiSaveNotice] progress is not being saved ({0} failed writes): the player is told",
                                  failedWrites));
  // Starting at 0 keeps the banner from appearing at full strength until the next Update sets the
  // first fade value.
  if (_group) _group->alpha = 0.f;
  if (_banner) _banner->SetActive(true);
}

void UiSaveNotice::Hide() {
  if (_banner) _banner->SetActive(false);
}

float UiSaveNotice::AlphaAt(float seconds) {
  if (seconds < kFadeInSeconds) return seconds / kFadeInSeconds;
  // Negative or 0 during the hold. At 5.55 s it is 0.3, which gives 1 - 0.3 / 0.6 = 0.5.
  const float fadeOut = seconds - kFadeInSeconds - kHoldSeconds;
  if (fadeOut <= 0.f) return 1.f;
  return std::max(0.f, 1.f - fadeOut / kFadeOutSeconds);
}

}  // namespace drawfight
