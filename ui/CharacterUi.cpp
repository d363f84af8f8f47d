/*
 * Keeps a hit-point bar and a name over a fighter's head. Set on the pair finds both labels and
 * binds them to the fighter; each label then has a coroutine, stepped from Update, that decides
 * whether and when it shows, while LateUpdate moves a shown label after the head. When hit points
 * change, the bar runs a second coroutine in which a leading strip moves first and a trailing one
 * catches up. To keep clear of each other, the labels also look at the opponent's bar and step
 * aside.
 */
#include "ui/CharacterUi.h"

#include <cmath>

#include "fighters/Character.h"
#include "records/Data.h"
#include "engine/anim/humanoid.h"
#include "stage/LiveRecord.h"
#include "engine/ui/canvas.h"
#include "ui/LabelSpacing.h"
#include "ui/ScreenOverlay.h"
#include "util/Ease.h"
#include "util/SceneObjectExtension.h"
#include "util/TimeUtil.h"

namespace drawfight {
namespace {

float Width(const host::UiImage* image) {
  // A missing image or transform counts as width 0, so the tweens need no checks of their own.
  const auto* rect = image ? image->Object().GetComponent<host::RectTransform>() : nullptr;
  return rect ? rect->Size().x : 0.f;
}

void SetWidth(host::UiImage* image, float width) {
  auto* rect = image ? image->Object().GetComponent<host::RectTransform>() : nullptr;
  if (rect) rect->SetSize({width, rect->Size().y});
}

host::Routine CoWidth(host::Ref<host::UiImage> image, float goal) {
  // Starting from the width as it is now lets a tween that replaces a running one go on without a
  // jump.
  const float from = Width(image.Get());
  host::Routine tween = util::Ease::CoOutCubic(CharacterUiHp::kBarSeconds, [image, from, goal](float r) {
    SetWidth(image.Get(), from + (goal - from) * r);
  });
  co_yield std::move(tween);
}

}  // namespace

// ---- the shared label ----

void CharacterUiLabel::Bind(Data& data, Character& character) {
  data_ = LiveRecord(data);
  _rectTransform = Object().GetComponent<host::RectTransform>();
  _character = &character;
  _root = util::SceneObjectExtension::Find(Object(), "Root");
  _target = character.rig ? character.rig->BoneTarget(host::HumanBone::Head) : nullptr;
}

void CharacterUiLabel::Track(Data& data, host::SceneObject& target) {
  data_ = LiveRecord(data);
  _rectTransform = Object().GetComponent<host::RectTransform>();
  _root = util::SceneObjectExtension::Find(Object(), "Root");
  // _character is not set here: without a fighter ApartShift gives 0 and the bar's LateUpdate
  // starts no animation.
  _target = &target;
  // Like a fighter's label: shown once the camera has framed the fight.
  appear_ = std::make_unique<util::ManualCoroutine>(CoAppear(true), true);
}

glm::vec2 CharacterUiLabel::HeadScreenPoint() const {
  const host::SceneObject* target = _target.Get();
  const Data* data = data_.Get();
  if (!target || !data) return glm::vec2(0.f);
  return ScreenOverlayPoint(*data, target->Position() + glm::vec3(0, kRaise, 0));
}

glm::vec2 CharacterUiLabel::TargetScreenPoint() const {
  const glm::vec2 head = HeadScreenPoint();
  // ApartShift has to read the opponent's HeadScreenPoint and not this shifted point: the two
  // labels would otherwise call each other without end.
  return head + glm::vec2(ApartShift(head), 0.f);
}

float CharacterUiLabel::ApartShift(glm::vec2 head) const {
  const Character* self = _character.Get();
  const Character* other = self ? self->opponent.Get() : nullptr;
  const CharacterUi* labels = other && other->ui ? other->ui->GetComponent<CharacterUi>() : nullptr;
  const CharacterUiHp* bar = labels ? labels->hp.Get() : nullptr;
  // A hidden bar takes no room, so hiding one through SetHpVisible also ends the other fighter's
  // sidestep.
  if (!bar || !bar->Object().ActiveInHierarchy() || !bar->RootShown()) return 0.f;
  const host::RectTransform* rect = _rectTransform.Get();
  const host::Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
  const glm::vec2 size = kApart * (canvas ? canvas->ScaleFactor() : 1.f);
  // The player's labels count as the first pair on both sides, so both
  // fighters agree on who steps which way.
  const glm::vec2 theirs = bar->HeadScreenPoint();
  return self->isPlayer ? SeparateLabels(head, theirs, size).first : SeparateLabels(theirs, head, size).second;
}

void CharacterUiLabel::Follow(float ratio) {
  host::RectTransform* rect = _rectTransform.Get();
  if (!rect || !_target) return;
  if (!data_.Get()) return;
  const glm::vec2 goal = TargetScreenPoint();
  // A NaN written once would stay, since each later step starts from the current position;
  // returning keeps the last good place.
  if (!std::isfinite(goal.x) || !std::isfinite(goal.y)) return;
  const glm::vec2 now = rect->ScreenPosition();
  const float t = ratio >= 1.f ? 1.f : util::Ease::FixedT(ratio, util::TimeUtil::DeltaTime());
  rect->SetScreenPosition(now + (goal - now) * t);
}

host::Routine CharacterUiLabel::CoAppear(bool show) {
  if (host::SceneObject* root = _root.Get()) root->SetActive(false);
  co_yield nullptr;
  co_yield nullptr;
  if (!show) co_return;
  if (host::SceneObject* root = _root.Get()) root->SetActive(true);
  // Snaps to the head at once; at the usual ratio the label would glide in from where it last
  // stood.
  Follow(1.f);
}

void CharacterUiLabel::Update() {
  if (appear_ && !appear_->MoveNext()) appear_.reset();
}

// ---- the hit-point bar ----

void CharacterUiHp::Set(Data& data, Character& character) {
  Bind(data, character);
  // Equal from the start, so LateUpdate sees no change and the bar rests until hit points really
  // move.
  _hp = character.hp;
  PrepareBar(character.isPlayer);
  appear_ = std::make_unique<util::ManualCoroutine>(CoAppear(true), true);
}

void CharacterUiHp::Track(Data& data, host::SceneObject& target, bool player) {
  CharacterUiLabel::Track(data, target);
  PrepareBar(player);
}

void CharacterUiHp::PrepareBar(bool player) {
  if (host::SceneObject* root = _root.Get()) {
    _image1 = util::SceneObjectExtension::Find<host::UiImage>(*root, "Image1", "Image");
    _image2 = util::SceneObjectExtension::Find<host::UiImage>(*root, "Image2", "Image");
    _image3 = util::SceneObjectExtension::Find<host::UiImage>(*root, "Image3", "Image");
  }
  // The player's bar is green, the opponents' red: who is who at a glance.
  if (host::UiImage* lead = _image3.Get()) lead->color = player ? kPlayerBar : kEnemyBar;
  // Image1 is not resized here and gives the full width; the other two may still be short from an
  // earlier fighter.
  const float full = Width(_image1.Get());
  SetWidth(_image2.Get(), full);
  SetWidth(_image3.Get(), full);
  bar_.reset();
}

void CharacterUiHp::LateUpdate() {
  const Character* fighter = _character.Get();
  if (fighter && fighter->hp != _hp) {
    // A new hit replaces the running animation. CoBar stores the new value in _hp as it starts,
    // which keeps this from firing again next frame.
    bar_ = std::make_unique<util::ManualCoroutine>(CoBar(fighter->hp, fighter->maxHp), false);
  }
  if (bar_ && !bar_->MoveNext()) bar_.reset();
  if (_target && RootShown()) Follow(kFollowRatio);
}

host::Routine CharacterUiHp::CoBar(float hp, float maxHp) {
  _hp = hp;
  // Below zero hit points the bar is simply empty.
  const float share = maxHp > 0 ? std::clamp(hp / maxHp, 0.f, 1.f) : 0.f;
  // 30 of 120 hit points on a 200 wide bar give a share of 0.25 and a goal of 50; with maxHp 0 the
  // share is 0 and nothing is divided.
  const float goal = Width(_image1.Get()) * share;
  host::Routine lead = CoWidth(_image3, goal);
  co_yield std::move(lead);
  host::Routine pause = util::ManualCoroutine::CoWait(kBarSeconds, false);
  co_yield std::move(pause);
  host::Routine trail = CoWidth(_image2, goal);
  co_yield std::move(trail);
}

// ---- the name ----

void CharacterUiCharacterName::Set(Data& data, Character& character) {
  Bind(data, character);
  // Just the player's name is shown: for the opponent the coroutine leaves the Root switched off.
  appear_ = std::make_unique<util::ManualCoroutine>(CoAppear(character.isPlayer), true);
}

void CharacterUiCharacterName::LateUpdate() {
  if (_target && RootShown()) Follow(kFollowRatio);
}

// ---- the pair ----

void CharacterUi::FindParts() {
  hp = Object().GetComponentInChildren<CharacterUiHp>(true);
  characterName = Object().GetComponentInChildren<CharacterUiCharacterName>(true);
}

void CharacterUi::Set(Data& data, Character& character) {
  FindParts();
  // Either label may be absent; the other is still set up.
  if (CharacterUiHp* bar = hp.Get()) {
    bar->Set(data, character);
    bar->Object().SetActive(true);
  }
  if (CharacterUiCharacterName* name = characterName.Get()) {
    name->Set(data, character);
    name->Object().SetActive(true);
  }
}

void CharacterUi::SetHpVisible(bool visible) {
  if (CharacterUiHp* bar = hp.Get()) bar->Object().SetActive(visible);
}

}  // namespace drawfight
