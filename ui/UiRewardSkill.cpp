/*
 * Runs the window that offers the next reward skill, from the offer to a take or a kept step.
 * CoOpen finds the parts, sets them up while hidden, plays the intro routines side by side by
 * stepping each once per frame, and then polls the buttons until a choice ends it. The preview
 * loops in its own Update, apart from that routine. Progress is stored by TakeSkill or KeepStep
 * after the choice; the bar's movement before then is display alone.
 */
#include "ui/UiRewardSkill.h"

#include <algorithm>
#include <cmath>

#include "engine/core/context.h"
#include "engine/core/device.h"
#include "frame/GameWiring.h"
#include "frame/LevelUtil.h"
#include "platform/format.h"
#include "progression/reward_progress.h"
#include "records/Data.h"
#include "records/GameEvents.h"
#include "util/Ease.h"
#include "util/TimeUtil.h"

namespace drawfight {
namespace {

constexpr float kRewardDelay = 0.5f;
constexpr float kRewardPopSeconds = 0.4f;
constexpr float kBarRest = 1.f;
constexpr float kBarStepSeconds = 0.5f;
constexpr float kDotSize = 18.f;
constexpr glm::vec4 kDotColour{1.f, 0.87f, 0.22f, 0.9f};
constexpr float kMargin = 40.f;  // canvas units between the stroke and the preview's edge

/// "ReverseRollingKick" → "Reverse Rolling Kick"; a name with spaces stays.
std::string SpacedName(const std::string& name) {
  std::string spaced;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // Only a capital right after a lower-case letter gets a space, so a run of capitals stays
    // together: "RollingKO" becomes "Rolling KO".
    if (i > 0 && c >= 'A' && c <= 'Z' && name[i - 1] >= 'a' && name[i - 1] <= 'z') spaced += ' ';
    spaced += c;
  }
  return spaced;
}

void SetShown(const host::Ref<host::SceneObject>& object, bool shown) {
  if (host::SceneObject* o = object.Get()) o->SetActive(shown);
}

host::RectTransform* Rect(host::SceneObject* o) { return o ? o->GetComponent<host::RectTransform>() : nullptr; }

void EmitProgress(Data& data, const std::string& skill, int progress, int max) {
  data.game.Emit(game_event::kRewardProgress, {{"skill", skill}, {"progress", progress}, {"max", max}});
}

}  // namespace

// ---- buttons ----

void UiRewardSkillButton::Initialize() { root = Object().FindPath("Root"); }

void UiRewardSkillButton::OnOpen() {
  SetShown(root, false);
  Object().SetLocalScale(glm::vec3(1.f));
}

host::Routine UiRewardSkillButton::CoPlay(bool) {
  SetShown(root, true);
  co_return;
}

host::Routine UiRewardSkillRewardButton::CoPlay(bool rewardedReady) {
  // Without an advertisement ready the button stays hidden for this opening.
  if (!rewardedReady) co_return;
  host::Routine wait = util::ManualCoroutine::CoWait(kRewardDelay);
  co_yield std::move(wait);
  // The root is looked up again after the wait, and the tween below holds a Ref instead of a
  // pointer, because the object can be destroyed while the routine is suspended.
  host::SceneObject* shown = root.Get();
  if (!shown) co_return;
  shown->SetActive(true);
  host::Ref<host::SceneObject> target(shown);
  host::Routine pop = util::Ease::CoOutBack(kRewardPopSeconds, [target](float s) {
    if (host::SceneObject* o = target.Get()) o->SetLocalScale(glm::vec3(s, s, 1.f));
  });
  co_yield std::move(pop);
}

// ---- progress bar ----

void UiRewardSkillProgress::Initialize() {
  root = Object().FindPath("Root");
  host::SceneObject* r = root.Get();
  bgImage = Rect(r ? r->FindPath("BgImage") : nullptr);
  fgImage = Rect(r ? r->FindPath("FgImage") : nullptr);
  host::SceneObject* label = r ? r->FindPath("RatioText") : nullptr;
  ratioText = label ? label->GetComponent<host::UiText>() : nullptr;
}

void UiRewardSkillProgress::OnOpen(float ratio) {
  SetShown(root, true);
  SetRatio(ratio);
}

void UiRewardSkillProgress::SetRatio(float ratio) {
  if (host::RectTransform* fg = fgImage.Get(); fg && bgImage) {
    // A low ratio still shows a stub of fill: on a track 400 wide, 0.02 would give 8 and is drawn
    // as 20. The percentage below is still made from the real ratio.
    const float width = std::max(kMinFgWidth, bgImage->Size().x * ratio);
    fg->SetSize({width, fg->Size().y});
  }
  if (host::UiText* text = ratioText.Get()) text->text = host::Format("{0}%", progression::RewardProgress::Percent(ratio));
}

host::Routine UiRewardSkillProgress::CoPlay(float from, float to) {
  host::Routine rest = util::ManualCoroutine::CoWait(kBarRest);
  co_yield std::move(rest);
  host::Ref<UiRewardSkillProgress> self(this);
  host::Routine step = util::Ease::CoOutCubic(kBarStepSeconds, [self, from, to](float t) {
    if (UiRewardSkillProgress* bar = self.Get()) bar->SetRatio(from + (to - from) * t);
  });
  co_yield std::move(step);
  rest = util::ManualCoroutine::CoWait(kBarRest);
  co_yield std::move(rest);
}

// ---- preview ----

bool UiSkillPreview::Initialize(const progression::SkillMaster& skill) {
  const std::string path = "SkillTriggers/" + skill.englishSkillName;
  std::optional<std::string> text = host::HostContext::Current().resources.LoadText(path);
  std::optional<SkillTrigger> trigger = text ? SkillTrigger::Parse(*text, path) : std::nullopt;
  // A missing file, text that does not parse and a trigger without points all end here; the window
  // then opens without a preview. The lines below need at least one point.
  if (!trigger || trigger->skillSearchInputs.empty()) return false;
  _points = trigger->skillSearchInputs;
  _low = _high = glm::vec2(_points.front());
  for (const glm::vec3& p : _points) {
    _low = glm::min(_low, glm::vec2(p));
    _high = glm::max(_high, glm::vec2(p));
  }
  _finger = Object().FindPath("Finger");
  return true;
}

glm::vec2 UiSkillPreview::CanvasPoint(size_t index) const {
  // The stroke fitted into the rectangle, upright, centred, one scale for both axes.
  const host::RectTransform* rect = Object().GetComponent<host::RectTransform>();
  const glm::vec2 size = rect ? rect->Size() : glm::vec2(400.f);
  // The floor of 0.5 keeps a level, upright or single-point stroke from dividing by zero.
  const glm::vec2 extent = glm::max(_high - _low, glm::vec2(0.5f));
  // The tighter axis decides: in a 400 by 400 rectangle an extent of 4 by 2 gives min(320 / 4, 320
  // / 2) = 80, so the stroke is 320 wide and 160 high.
  const float scale = std::min((size.x - 2.f * kMargin) / extent.x, (size.y - 2.f * kMargin) / extent.y);
  const glm::vec2 centre = 0.5f * (_low + _high);
  return (glm::vec2(_points[index]) - centre) * scale;
}

// Dots are made when the stroke first reaches them and afterwards only shown or hidden, so
// repeating the stroke creates no more objects.
void UiSkillPreview::Show(int count) {
  _shown = count;
  while (static_cast<int>(_dots.size()) < count) {
    host::SceneObject& dot = Object().GetScene().CreateObject("Dot");
    dot.SetParent(Object().FindPath("Dots"), false);
    auto& rect = dot.AddComponent<host::RectTransform>();
    rect.sizeDelta = glm::vec2(kDotSize);
    auto& image = dot.AddComponent<host::UiImage>();
    image.sprite = "Sprites/Ui/Circle";
    image.color = kDotColour;
    image.raycastTarget = false;
    rect.anchoredPosition = CanvasPoint(_dots.size());
    _dots.emplace_back(&dot);
  }
  for (size_t i = 0; i < _dots.size(); ++i) SetShown(_dots[i], static_cast<int>(i) < count);
  if (host::RectTransform* finger = Rect(_finger.Get())) {
    // The finger sits on the last dot shown; the clamp puts it on the first point while the count
    // is 0.
    finger->anchoredPosition = CanvasPoint(static_cast<size_t>(std::clamp(count - 1, 0, static_cast<int>(_points.size()) - 1)));
  }
}

host::Routine UiSkillPreview::CoLoop() {
  const int count = static_cast<int>(_points.size());
  while (true) {
    float t = 0.f;
    Show(0);
    while (true) {
      t += util::TimeUtil::DeltaTime();
      // The count follows elapsed time, not frames: with 20 points, 0.5 s gives floor(0.5 * 20 /
      // 2) = 5 dots. A slow frame skips ahead, and the break leaves the full stroke to the Show
      // below.
      const int n = static_cast<int>(std::floor(t * static_cast<float>(count) / kStrokeSeconds));
      if (n >= count) break;
      Show(n);
      co_yield nullptr;
    }
    Show(count);
    // Set before the rest, so the intro does not wait out the pause as well.
    _drawnOnce = true;
    host::Routine rest = util::ManualCoroutine::CoWait(kRestSeconds);
    co_yield std::move(rest);
  }
}

host::Routine UiSkillPreview::CoOpen() {
  _drawnOnce = false;
  // The component owns the loop and steps it in Update, so the stroke goes on repeating after this
  // routine has ended.
  _loop = std::make_unique<util::ManualCoroutine>(CoLoop(), false);
  while (!_drawnOnce) co_yield nullptr;
}

void UiSkillPreview::Update() {
  if (_loop) _loop->MoveNext();
}

// ---- window ----

void UiRewardSkill::Take(Data& data, const progression::SkillMaster& skill, const char* by) {
  progression::RewardProgress::TakeSkill(data.user, skill);
  data.game.Emit(game_event::kSkillUnlocked, {{"skill", skill.skillName}, {"by", by}});
  // Progress is read after TakeSkill, so the event carries the value left by the take; a maximum
  // below 1 is reported as 1.
  EmitProgress(data, skill.skillName, data.user.rewardProgress, std::max(skill.maxRewardProgress, 1));
}

host::Routine UiRewardSkill::CoOpen(Data& data) {
  root = Object().FindPath("Root");
  host::SceneObject* r = root.Get();
  if (!r) co_return;
  r->SetActive(false);
  rewardButton = r->GetComponentInChildren<UiRewardSkillRewardButton>(true);
  getButton = r->GetComponentInChildren<UiRewardSkillGetButton>(true);
  nextButton = r->GetComponentInChildren<UiRewardSkillNextButton>(true);
  progress = r->GetComponentInChildren<UiRewardSkillProgress>(true);
  preview = r->GetComponentInChildren<UiSkillPreview>(true);
  // The preview may be missing, the other four parts may not. Leaving here, or for want of a skill
  // below, comes before the open event, so there is no close to report.
  if (!rewardButton || !getButton || !nextButton || !progress) co_return;
  rewardButton->Initialize();
  getButton->Initialize();
  nextButton->Initialize();
  progress->Initialize();

  const progression::RewardOffer offer = progression::RewardProgress::Offer(data.user);
  if (!offer.skill) co_return;
  const progression::SkillMaster& skill = *offer.skill;
  // A click flag left set from before the opening would otherwise count as a choice at the first
  // poll.
  rewardButton->justClicked = getButton->justClicked = nextButton->justClicked = false;
  if (host::SceneObject* name = r->FindPath("SkillName")) {
    if (auto* label = name->GetComponent<host::UiText>()) label->text = SpacedName(skill.englishSkillName);
  }
  BootServices& services = *LevelUtil::Wiring().services;
  const bool rewardedReady = services.RewardedReady();
  const bool previewing = preview && preview->Initialize(skill);

  rewardButton->OnOpen();
  getButton->OnOpen();
  nextButton->OnOpen();
  progress->OnOpen(offer.fromRatio);
  r->SetActive(true);
  data.game.Emit(game_event::kWindowOpen, {{"window", "reward_skill"}});

  // The intro: the preview's first stroke, the button that fits and the bar
  // side by side; a click on the advertisement or get button is kept.
  std::vector<util::ManualCoroutine> intro;
  if (previewing) intro.emplace_back(preview->CoOpen(), true);
  if (offer.fillsBar) {
    intro.emplace_back(getButton->CoPlay(rewardedReady), true);
  } else {
    intro.emplace_back(rewardButton->CoPlay(rewardedReady), true);
  }
  intro.emplace_back(progress->CoPlay(offer.fromRatio, offer.toRatio), true);
  bool reward = false, get = false, next = false;
  while (true) {
    // justClicked lasts one frame, so it is latched here. Reading it ahead of the finish test also
    // catches a click on the intro's last frame.
    reward = reward || rewardButton->justClicked;
    get = get || getButton->justClicked;
    if (std::none_of(intro.begin(), intro.end(), [](const util::ManualCoroutine& c) { return !c.Finished(); })) break;
    co_yield nullptr;
    for (util::ManualCoroutine& c : intro) {
      if (!c.Finished()) c.MoveNext();
    }
  }
  // With a full bar next stays hidden, which also shuts the back key's way out, as that is tested
  // on next's root.
  if (!offer.fillsBar) {
    host::Routine show = nextButton->CoPlay(rewardedReady);
    co_yield std::move(show);
  }

  // The choice. Once one is made, later taps are not seen: two quick taps
  // never start two advertisements or take the skill twice.
  bool taken = false;
  _chosen = false;
  while (true) {
    if (reward && !_chosen) {
      _chosen = true;
      // Starts as Failed, so an advertisement that ends without reporting anything gives no skill.
      auto outcome = std::make_shared<RewardedOutcome>(RewardedOutcome::Failed);
      host::Routine ad = services.CoShowRewardedOutcome(outcome, "reward_skill");
      co_yield std::move(ad);
      services.OnRewardedAdEnd();
      data.game.ad.OnRewardedAdEnd();
      // Only an advertisement watched to the end gives the skill; otherwise
      // the choice is open again.
      if (*outcome == RewardedOutcome::Watched) {
        Take(data, skill, "ad");
        taken = true;
        break;
      }
      _chosen = false;
      // The latch must fall too; left set, it would start another advertisement on the next pass.
      reward = false;
    } else if (get && !_chosen) {
      _chosen = true;
      Take(data, skill, "get");
      taken = true;
      break;
    } else if (next) {
      break;
    }
    reward = reward || rewardButton->justClicked;
    get = get || getButton->justClicked;
    next = next || nextButton->justClicked;
    // The back key goes on to the next level when that is offered.
    if (nextButton->root && nextButton->root->ActiveInHierarchy() && host::Device::Current().TakeBackPress()) next = true;
    co_yield nullptr;
  }
  // KeepStep stores the step the bar has shown. A take skips it, because TakeSkill has already
  // settled the progress.
  if (next && !taken) {
    progression::RewardProgress::KeepStep(data.user);
    EmitProgress(data, skill.skillName, data.user.rewardProgress, offer.maxProgress);
  }
  _chosen = false;
  r->SetActive(false);
  data.game.Emit(game_event::kWindowClose, {{"window", "reward_skill"}});
}

}  // namespace drawfight
