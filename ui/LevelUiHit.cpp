/*
 * Shows the combo number that floats over a body the player hits. Play hides the number still
 * showing, takes an item from the effect pool and starts CoPlay on the runner of its own object.
 * CoPlay sets text, colour, tilt and size once, then moves and fades the item frame by frame until
 * it hides it for reuse. The item's _plays counter ends an older routine when the same item is
 * played again, so the old one never moves it.
 */
#include "ui/LevelUiHit.h"

#include <algorithm>
#include <cmath>

#include "fighters/Player.h"
#include "frame/LevelUtil.h"
#include "records/Data.h"
#include "engine/core/context.h"
#include "platform/format.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/routines.h"
#include "stage/LiveRecord.h"
#include "ui/CharacterUi.h"
#include "ui/ScreenOverlay.h"
#include "util/TimeUtil.h"

namespace drawfight {

// The three ramps are shifted copies over h * 6: h = 0 gives red (1, 0, 0) and h = 1/3 gives green
// (0, 1, 0).
glm::vec4 HueColour(float h) {
  const float r = std::clamp(std::abs(h * 6 - 3) - 1, 0.f, 1.f);
  const float g = std::clamp(2 - std::abs(h * 6 - 2), 0.f, 1.f);
  const float b = std::clamp(2 - std::abs(h * 6 - 4), 0.f, 1.f);
  return {r, g, b, 1.f};
}

std::string LevelUiHitItem::Text(int combo) { return host::Format(kFormat, combo); }

// Combo 2 gives t = 0.4 and a size of 1.14; from combo 5 on the clamp holds it at 1.35.
float LevelUiHitItem::Scale(int combo) {
  const float t = std::clamp(static_cast<float>(combo) / kColourfulCombo, 0.f, 1.f);
  return 1.f + (kMaxScale - 1.f) * t;
}

void LevelUiHit::Play(Data& data, const AttackData& attack) {
  // The number still showing gives way: the pool hands it out again.
  if (host::SceneObject* shown = _shown.Get()) shown->SetActive(false);
  host::SceneObject* item = LevelUtil::GetEffect(kItem, &Object(), 0, data);
  LevelUiHitItem* hitItem = item ? item->GetComponent<LevelUiHitItem>() : nullptr;
  if (!hitItem) return;
  _shown = item;
  const Player* player = data.level.player.Get();
  const Character* victim = attack.toCharacter.Get();
  host::Ref<host::SceneObject> head = victim && victim->rig ? victim->rig->BoneTarget(host::HumanBone::Head) : nullptr;
  host::RoutineRunner& runner = host::RoutineRunner::On(Object());
  runner.unscaledTime = false;
  runner.StartRoutine(hitItem->CoPlay(data, player ? player->combo : 0, attack.toHit, head));
}

host::Routine LevelUiHitItem::CoPlay(Data& data, int combo, host::Ref<host::SceneObject> hitBody,
                                     host::Ref<host::SceneObject> head) {
  const std::uint64_t play = ++_plays;
  host::Ref<host::SceneObject> self = &Object();
  // Only while this is the item's latest play: a later one took it over.
  auto current = [&] { return self && _plays == play; };
  Object().SetActive(true);
  host::UiText* label = Object().GetComponentInChildren<host::UiText>();
  host::RectTransform* rect = Object().GetComponent<host::RectTransform>();
  if (label) {
    label->text = Text(combo);
    if (combo > kColourfulCombo) label->color = HueColour(host::HostContext::Current().random.Value());
  }
  // The tilt about the screen axis: a whole number of degrees in [-12, 11].
  const int tilt = host::HostContext::Current().random.Range(kMinTilt, kMaxTilt + 1);
  if (rect) rect->SetRotation(static_cast<float>(tilt));
  Object().SetLocalScale(glm::vec3(Scale(combo)));

  glm::vec3 anchor = hitBody ? hitBody->Position() : glm::vec3(0.f);
  const LiveRecord record(data);
  float elapsed = 0;
  while (true) {
    const float r = std::min(elapsed / kSeconds, 1.f);
    const Data* live = record.Get();
    // Checked after every yield and before the item or the record is touched, since either may
    // have gone while the routine waited.
    if (!current() || !live) co_return;
    // Once the body is destroyed the number keeps rising from the body's last known position.
    if (host::SceneObject* body = hitBody.Get()) anchor = body->Position();
    if (rect) {
      const host::Canvas* canvas = rect->RootCanvas();
      const float scale = canvas ? canvas->ScaleFactor() : 1.f;
      glm::vec2 at = ScreenOverlayPoint(*live, anchor) + glm::vec2(0, kRise * r * scale);
      if (const host::SceneObject* h = head.Get()) {
        // The victim's bar stands on the point over its head.
        const float barBottom = ScreenOverlayPoint(*live, h->Position() + glm::vec3(0, CharacterUiLabel::kRaise, 0)).y;
        // Size() is unscaled, so both the combo size and the canvas scale are needed to get screen
        // pixels.
        const float halfHeight = 0.5f * rect->Size().y * Scale(combo) * scale;
        // With the bar's bottom at 500, a half height of 30 and a margin of 8, the centre stays at
        // or below 462.
        at.y = std::min(at.y, HighestCentre(barBottom, halfHeight, kBarMargin * scale));
      }
      rect->SetScreenPosition(at);
    }
    if (label) label->color.a = 1.f + (0.5f - 1.f) * r;
    if (r >= 1.f) break;
    co_yield nullptr;
    elapsed += util::TimeUtil::DeltaTime();
  }
  if (current()) self->SetActive(false);
}

}  // namespace drawfight
