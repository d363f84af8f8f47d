/*
 * Plays a looping demonstration of one skill's stroke on the start screen. Set finds the overlay's
 * parts and creates the CoSet routine, which picks a skill through ChooseSkill, loads its trigger,
 * turns the trigger's points into world points at the limb and then loops over them. Update steps
 * that routine, shows the finger by the pointer flags and pulses the caption. All of this stops
 * once the record given to Set is no longer the live one, as the routine holds a reference to it.
 */
#include "ui/LevelUiTutorial.h"

#include <cmath>

#include "engine/core/context.h"
#include "fighters/Player.h"
#include "fighters/SkillManager.h"
#include "frame/LevelUtil.h"
#include "progression/master_data.h"
#include "records/Data.h"
#include "stage/LiveRecord.h"
#include "util/TimeUtil.h"

namespace drawfight {
namespace {

constexpr const char* kBackJump = "バックジャンプ";
constexpr const char* kRun = "走る";
constexpr float kDotSize = 22.f;  // canvas units
constexpr glm::vec4 kDotColour{1.f, 0.87f, 0.22f, 0.85f};

// Gives nothing when the key has no master row or its trigger text cannot be loaded, which makes
// ChooseSkill try again.
std::optional<SkillTrigger> LoadTrigger(const std::string& key) {
  const progression::SkillMaster* master = progression::MasterData::FindSkill(key);
  if (!master) return std::nullopt;
  const std::string path = "SkillTriggers/" + master->englishSkillName;
  std::optional<std::string> text = host::HostContext::Current().resources.LoadText(path);
  if (!text) return std::nullopt;
  return SkillTrigger::Parse(*text, path);
}

/// The limb a demonstration starts from; none for the body and the rest.
std::optional<BoneType> DemonstrationLimb(BoneType bone) {
  switch (bone) {
    case BoneType::LeftHand: return BoneType::LeftHand;
    case BoneType::RightHand:
    case BoneType::LeftHand_RightHand: return BoneType::RightHand;
    case BoneType::LeftFoot: return BoneType::LeftFoot;
    case BoneType::RightFoot:
    case BoneType::LeftFoot_RightFoot: return BoneType::RightFoot;
    default: return std::nullopt;
  }
}

}  // namespace

// Makes up to 100 attempts, so a record whose owned skills are all ruled out ends without a choice
// instead of looping for ever.
std::optional<std::string> LevelUiTutorial::ChooseSkill(progression::UserData& user,
                                                        const std::function<int(int)>& pick,
                                                        const std::function<bool(const std::string&)>& exists) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string candidate;
    if (!user.forcePreviewSkillName.empty()) {
      candidate = user.forcePreviewSkillName;
      // Cleared and saved before the name is tested, so a forced name is used up even when it is
      // turned down; the next attempt draws from the owned skills.
      user.forcePreviewSkillName.clear();
      user.Save();
    } else {
      std::vector<const std::string*> names;
      for (const std::string& name : user.skillNames) {
        // Above level 1 the last skill shown stays in the draw and is turned down after it, which
        // costs an attempt.
        if (user.level == 1 && (name == kBackJump || name == kRun || name == user.prevPreviewSkillName)) continue;
        names.push_back(&name);
      }
      if (!names.empty()) candidate = *names[static_cast<size_t>(pick(static_cast<int>(names.size())))];
    }
    if (candidate.empty() || candidate == user.prevPreviewSkillName) continue;
    // Recorded before exists() is asked, so a skill that cannot be demonstrated is not taken again
    // on the very next attempt.
    user.prevPreviewSkillName = candidate;
    user.Save();
    if (exists(candidate)) return candidate;
  }
  return std::nullopt;
}

std::vector<glm::vec3> LevelUiTutorial::StrokeWorldPoints(const glm::vec3& limb, const SkillTrigger& trigger,
                                                          int direction) {
  std::vector<glm::vec3> points;
  points.reserve(trigger.skillSearchInputs.size());
  for (const glm::vec3& p : trigger.skillSearchInputs) {
    // Only x is mirrored: with direction -1 a point at x = 0.3 lands 0.3 to the other side of the
    // limb.
    points.push_back(limb + glm::vec3(p.x * static_cast<float>(direction), p.y, p.z));
  }
  return points;
}

int LevelUiTutorial::PointsShown(float seconds, int count) {
  // A stroke of 40 points shows 10 after 0.5 s and all 40 at 2 s; beyond that the result exceeds
  // count, so the caller has to limit it.
  return static_cast<int>(std::floor(seconds * static_cast<float>(count) / kStrokeSeconds));
}

void LevelUiTutorial::Set(Data& data) {
  _data = &data;
  _live = LiveRecord(*_data);
  const host::SceneObject& self = Object();
  if (!_root) _root = self.FindPath("Root");
  host::SceneObject* caption = self.FindPath("Root/Hint/Text");
  if (!_text && caption) _text = caption->GetComponent<host::UiText>();
  host::SceneObject* pointer = self.FindPath("Root/Pointer");
  if (!_pointerImage && pointer) _pointerImage = pointer->GetComponent<host::UiImage>();
  _routine = std::make_unique<util::ManualCoroutine>(CoSet(data), true);
}

host::Routine LevelUiTutorial::CoSet(Data& data) {
  host::Random& random = host::HostContext::Current().random;
  std::optional<SkillTrigger> trigger;
  const std::optional<std::string> key = ChooseSkill(
      data.user, [&random](int n) { return random.Range(0, n); },
      [&trigger](const std::string& k) {
        // Keeps the trigger of the last key tried, so the key that ChooseSkill returns and this
        // trigger belong together.
        trigger = LoadTrigger(k);
        return trigger.has_value();
      });
  if (!key) {
    if (host::SceneObject* root = _root.Get()) root->SetActive(false);
    co_return;
  }
  _skill = *key;
  _pointerUp = _pointerDown = false;
  _pulsing = true;
  host::Routine wait = util::ManualCoroutine::CoWait(0.25f);
  co_yield std::move(wait);

  _pointerDown = true;
  const std::optional<BoneType> limb = DemonstrationLimb(trigger->boneType);
  // A skill without such a limb gets no stroke: the finger stays down where it is and the caption
  // goes on pulsing.
  if (!limb) co_return;
  if (_pointerImage) _pointerImage->SetEnabled(false);
  wait = util::ManualCoroutine::CoWait(0.2f);
  co_yield std::move(wait);

  Player* player = data.level.player.Get();
  host::SceneObject* bone = player && player->rig ? player->rig->BoneObject(SkillManager::GetBone(*limb)) : nullptr;
  if (!bone) bone = limbStandIn.Get();
  if (!bone) co_return;
  // Sampled once: the stroke stays where the limb was at this moment, even if the fighter moves
  // afterwards.
  _points = StrokeWorldPoints(bone->Position(), *trigger, player ? player->direction : 1);
  if (_points.empty()) co_return;
  PlaceFinger(_points.front());
  const int count = static_cast<int>(_points.size());
  float t = 0.f;
  while (true) {
    t += util::TimeUtil::DeltaTime();
    const int n = PointsShown(t, count);
    if (n < count) {
      ShowDots(n);
      // n counts the points shown, so the finger sits on the last of them, index n - 1; at n = 0
      // it waits on the first.
      PlaceFinger(_points[static_cast<size_t>(std::max(n - 1, 0))]);
      co_yield nullptr;
      continue;
    }
    ShowDots(count);
    wait = util::ManualCoroutine::CoWait(kRestSeconds);
    co_yield std::move(wait);
    t = 0.f;
    ShowDots(0);
    PlaceFinger(_points.front());
    co_yield nullptr;
  }
}

void LevelUiTutorial::ShowDots(int count) {
  host::SceneObject* root = _root.Get();
  host::SceneObject* dots = root ? root->FindPath("Dots") : nullptr;
  if (!dots) return;
  // Dots are created on demand and kept for later strokes; surplus ones are only hidden.
  while (static_cast<int>(_dots.size()) < count) {
    host::SceneObject& dot = dots->GetScene().CreateObject("Dot");
    dot.SetParent(dots, false);
    auto& rect = dot.AddComponent<host::RectTransform>();
    rect.anchorMin = rect.anchorMax = glm::vec2(0.f);
    rect.sizeDelta = glm::vec2(kDotSize);
    auto& image = dot.AddComponent<host::UiImage>();
    image.sprite = "Sprites/Ui/Circle";
    image.color = kDotColour;
    image.raycastTarget = false;
    _dots.emplace_back(&dot);
  }
  LevelRig* rig = _data ? LevelUtil::Rig(*_data) : nullptr;
  for (size_t i = 0; i < _dots.size(); ++i) {
    host::SceneObject* dot = _dots[i].Get();
    if (!dot) continue;
    const bool shown = static_cast<int>(i) < count && rig;
    dot->SetActive(shown);
    // The index is in range because CoSet passes no count above the number of points.
    if (shown) dot->GetComponent<host::RectTransform>()->SetScreenPosition(rig->WorldToScreen(_points[i]));
  }
}

void LevelUiTutorial::PlaceFinger(const glm::vec3& world) {
  LevelRig* rig = _data ? LevelUtil::Rig(*_data) : nullptr;
  host::UiImage* finger = _pointerImage.Get();
  if (!rig || !finger) return;
  if (auto* rect = finger->Object().GetComponent<host::RectTransform>()) rect->SetScreenPosition(rig->WorldToScreen(world));
}

glm::vec2 LevelUiTutorial::FingerScreenPosition() const {
  const host::UiImage* finger = _pointerImage.Get();
  const auto* rect = finger ? finger->Object().GetComponent<host::RectTransform>() : nullptr;
  return rect ? rect->ScreenPosition() : glm::vec2(0.f);
}

void LevelUiTutorial::Update() {
  if (!(_data && _live.Get() == _data)) return;
  if (_routine) _routine->MoveNext();
  if (host::UiImage* finger = _pointerImage.Get()) {
    const bool shown = _pointerDown || _pointerUp;
    // The routine hides the finger for a moment before the stroke; showing
    // it again is this update's part.
    finger->SetEnabled(shown);
    if (shown) finger->sprite = _pointerDown ? _pointerDownSprite : _pointerUpSprite;
  }
  if (_pulsing) {
    _phase = std::fmod(_phase + util::TimeUtil::DeltaTime(), kPulsePeriod);
    // One smooth swell per period.
    const float curve = 0.5f - 0.5f * std::cos(2.f * 3.14159265f * _phase / kPulsePeriod);
    // Phase 0 gives size 1, and phase 2, half the period, gives the peak of 1.05.
    if (host::UiText* text = _text.Get()) text->Object().SetLocalScale(glm::vec3(1.f + kPulseAmount * curve));
  }
}

}  // namespace drawfight
