/*
 * Builds the advertisement screen once from code and then keeps it in step with the advertisement
 * state. `Build` creates the whole tree and stores references to the parts that change; each
 * `Update` first advances the services, then `Show` copies their screen state into those parts.
 * Taps go the other way, to the network or the services, and this view changes nothing itself
 * until the next `Show`. The services are held weakly: once they are gone, updates and taps do
 * nothing.
 */
#include "services/LocalAdScreenView.h"

#include <cmath>
#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "platform/format.h"

namespace drawfight {

namespace {

using host::SceneObject;

constexpr int kUiLayer = 5;
constexpr glm::vec4 kShade{0.05f, 0.06f, 0.11f, 1.f};
constexpr glm::vec4 kInterstitialCard{0.96f, 0.55f, 0.18f, 1.f};
constexpr glm::vec4 kRewardedCard{0.22f, 0.55f, 0.95f, 1.f};
constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kInk{0.12f, 0.13f, 0.2f, 1.f};
constexpr glm::vec4 kGold{1.f, 0.84f, 0.3f, 1.f};

// The size is added to the span between the anchors: the banner's anchors (0, 0) to (1, 0) with
// size (0, 110) give the parent's full width and a height of 110.
SceneObject& Node(SceneObject& parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                  glm::vec2 at, glm::vec2 size) {
  SceneObject& o = parent.CreateChild(name);
  o.SetLayer(kUiLayer);
  auto& rect = o.AddComponent<host::RectTransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.pivot = pivot;
  rect.anchoredPosition = at;
  rect.sizeDelta = size;
  return o;
}

// Anchored to opposite corners with no extra size, the child covers its parent at any resolution.
SceneObject& Fill(SceneObject& parent, const char* name) { return Node(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}); }

host::UiImage& Picture(SceneObject& o, const char* sprite, glm::vec4 color, bool sliced = false) {
  auto& image = o.AddComponent<host::UiImage>();
  image.sprite = sprite;
  image.color = color;
  if (sliced) {
    image.imageType = host::ImageType::Sliced;
    image.border = glm::vec4(48.f);
    image.borderScale = 0.5f;
  }
  return image;
}

host::UiText& Caption(SceneObject& o, const std::string& text, float size, glm::vec4 color, int alignment = 4) {
  auto& label = o.AddComponent<host::UiText>();
  label.text = text;
  label.fontSize = size;
  label.color = color;
  label.alignment = alignment;
  return label;
}

// A reference that yields no object is skipped, and `SetActive` is called only on a change, since
// `Show` runs with every update.
void SetShown(const host::Ref<SceneObject>& object, bool shown) {
  if (SceneObject* o = object.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}

}  // namespace

// `ads` must not be null, as it is dereferenced below. Meant for one call: a second would add
// another canvas beside the first.
void LocalAdScreenView::Build(const std::shared_ptr<AdBootServices>& ads) {
  _ads = ads;
  SceneObject& root = Object();
  SceneObject& canvasObject = Fill(root, "AdCanvas");
  auto& canvas = canvasObject.AddComponent<host::Canvas>();
  canvas.sortingOrder = kSortingOrder;

  // The banner: a strip along the bottom in the network's background colour.
  SceneObject& strip = Node(canvasObject, "Banner", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 110});
  Picture(strip, "", {1, 1, 1, 0.8f});
  SceneObject& badge = Node(strip, "Badge", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 0}, {64, 40});
  Picture(badge, "Sprites/Ui/Pill", kGold, true);
  Caption(Fill(badge, "Text"), "Ad", 24, kInk);
  Caption(Node(strip, "Text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {40, 0}, {-120, 0}), "Brush Dojo: paint your moves, win the belt",
          30, kInk);
  banner = &strip;

  // The game's own way out of an advertisement that never comes back; a
  // full-screen advertisement covers it, as a network's own screen would.
  SceneObject& next = Node(canvasObject, "EmergencyNextButton", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 240}, {340, 120});
  Picture(next, "Sprites/Ui/Button", kGold, true);
  Caption(Fill(next, "Text"), "NEXT  >", 48, kInk);
  emergencyButton = &next.AddComponent<host::Button>();
  // The service is handed the button; this view hides it once at the start, and `Show` leaves it
  // alone.
  ads->Service().emergencyNextButton = emergencyButton;
  next.SetActive(false);
  // The full-screen advertisement: a shade that takes every touch, a card
  // with the advertisement, a countdown or progress, and a close button.
  SceneObject& screen = Fill(canvasObject, "FullScreen");
  Picture(screen, "", kShade).raycastTarget = true;
  fullScreen = &screen;
  auto& tap = screen.AddComponent<host::Button>();
  // One colour for all three states, so touching the shade does not flash it.
  tap.normalColor = tap.highlightedColor = tap.pressedColor = kWhite;
  // The services are locked on each tap rather than captured, so the button does not keep them
  // alive.
  tap.AddListener([this] {
    if (auto ads = _ads.lock()) ads->Network().Click();
  });
  SceneObject& head = Node(screen, "Title", {0, 1}, {0, 1}, {0, 1}, {36, -40}, {420, 60});
  title = &Caption(head, "Advertisement", 30, {0.8f, 0.82f, 0.9f, 1}, 3);
  SceneObject& card = Node(screen, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {600, 760});
  cardImage = &Picture(card, "Sprites/Ui/Panel", kInterstitialCard, true);
  // Takes no touches, so a tap on the card is left to the button on the shade.
  cardImage->raycastTarget = false;
  Caption(Node(card, "Headline", {0, 1}, {1, 1}, {0.5f, 1}, {0, -90}, {-60, 200}), "BRUSH\nDOJO", 96, kWhite);
  Caption(Node(card, "Tagline", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -40}, {-60, 120}),
          "Paint your moves.\nWin the belt.", 40, kInk);
  SceneObject& cta = Node(card, "Install", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {360, 110});
  Picture(cta, "Sprites/Ui/Button", kWhite, true).raycastTarget = false;
  Caption(Fill(cta, "Text"), "PLAY FREE", 40, kInk);
  SceneObject& time = Node(screen, "Countdown", {1, 1}, {1, 1}, {1, 1}, {-130, -40}, {300, 60});
  countdown = &Caption(time, "", 30, {0.8f, 0.82f, 0.9f, 1}, 5);

  SceneObject& bar = Node(screen, "Progress", {0.1f, 0}, {0.9f, 0}, {0.5f, 0}, {0, 150}, {0, 24});
  Picture(bar, "", {1, 1, 1, 0.25f}).raycastTarget = false;
  SceneObject& fill = Fill(bar, "Fill");
  progressFill = &Picture(fill, "", kGold);
  // The bar grows through `fillAmount`, which `Show` sets, so its rectangle can stay at full
  // width.
  progressFill->imageType = host::ImageType::Filled;
  progressFill->fillMethod = host::FillMethod::Horizontal;
  progressFill->raycastTarget = false;
  progress = &bar;

  SceneObject& earned = Node(screen, "RewardEarned", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {640, 220});
  Picture(earned, "Sprites/Ui/Panel", kGold, true).raycastTarget = false;
  Caption(Fill(earned, "Text"), "Reward earned!", 64, kInk);
  rewardEarned = &earned;

  SceneObject& close = Node(screen, "CloseButton", {1, 1}, {1, 1}, {1, 1}, {-28, -28}, {88, 88});
  Picture(close, "Sprites/Ui/Circle", kWhite);
  Caption(Fill(close, "Text"), "×", 60, kInk);
  // Closing goes to the services, unlike a tap on the shade, which counts as a click for the
  // network.
  close.AddComponent<host::Button>().AddListener([this] {
    if (auto ads = _ads.lock()) ads->PressClose();
  });
  closeButton = &close;

  // Brings the new tree to the current state at once; otherwise the full screen would stay active
  // until the first `Update`.
  Show();
}

void LocalAdScreenView::Update() {
  std::shared_ptr<AdBootServices> ads = _ads.lock();
  if (!ads) return;
  ads->ManualUpdate();
  Show();
}

void LocalAdScreenView::Show() {
  std::shared_ptr<AdBootServices> ads = _ads.lock();
  if (!ads) return;
  const host::LocalAdScreen& s = ads->Screen();
  SetShown(banner, s.bannerShown && !s.showing);
  if (SceneObject* strip = banner.Get()) {
    if (auto* image = strip->GetComponent<host::UiImage>()) image->color = s.bannerColor;
  }
  SetShown(fullScreen, s.showing);
  // The parts below belong to the full screen just hidden, so they can keep their old values until
  // the next advertisement.
  if (!s.showing) return;
  const bool rewarded = s.format == host::AdFormat::Rewarded;
  const double left = std::max(0.0, s.length - s.elapsed);
  // Rounding up keeps the count at 1 until the time is over: 15 s long with 12.3 s gone leaves 2.7
  // and shows 3.
  const int seconds = static_cast<int>(std::ceil(left));
  if (host::UiText* t = title.Get()) t->text = rewarded ? "Rewarded video" : "Advertisement";
  if (host::UiText* t = countdown.Get()) {
    // The text empties once its wait is over: with the reward for a rewarded video, with the close
    // button otherwise.
    if (rewarded) t->text = s.rewardEarned ? "" : host::Format("Reward in {0} s", seconds);
    else t->text = s.closeShown ? "" : host::Format("Close in {0}", seconds);
  }
  if (host::UiImage* image = cardImage.Get()) image->color = rewarded ? kRewardedCard : kInterstitialCard;
  SetShown(progress, rewarded);
  if (host::UiImage* fill = progressFill.Get()) {
    // 6 s of 15 fills 0.4; a length of zero counts as complete instead of dividing by zero.
    fill->fillAmount = s.length > 0 ? static_cast<float>(std::min(1.0, s.elapsed / s.length)) : 1.f;
  }
  SetShown(rewardEarned, rewarded && s.rewardEarned);
  SetShown(closeButton, s.closeShown);
}

}  // namespace drawfight
