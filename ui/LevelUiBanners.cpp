/*
 * Shows and hides the two end banners, with their timing. Initialize finds the ring-out line and
 * hides the banner; the coroutine later sets that line, shows the banner, starts its pop and holds
 * it before hiding it again. The pop runs on the banner's own runner, so it plays alongside the
 * confetti and the hold instead of delaying them.
 */
#include "ui/LevelUiBanners.h"

#include "fighters/Enemy.h"
#include "fighters/Player.h"
#include "frame/Level.h"
#include "frame/LevelUtil.h"
#include "records/Data.h"
#include "engine/ui/routines.h"
#include "util/Ease.h"
#include "util/ManualCoroutine.h"

namespace drawfight {
namespace {

host::Routine CoPop(host::Ref<host::SceneObject> banner) {
  host::Routine pop = util::Ease::CoOutBack(
      0.35f,
      [banner](float r) {
        // Progress 0 gives scale 0.6 and 1 gives 1.0; an overshoot to 1.1 gives 1.04 before it
        // settles.
        if (host::SceneObject* b = banner.Get()) b->SetLocalScale(glm::vec3(0.6f + 0.4f * r));
      },
      true);
  co_yield std::move(pop);
}

void Show(const host::Ref<host::SceneObject>& root, bool shown) {
  if (host::SceneObject* r = root.Get()) r->SetActive(shown);
}

void ShowRingOut(const host::Ref<host::SceneObject>& line, const Character* decider) {
  // Also switches the line off, when nobody decided the level or the decider did not fall.
  if (host::SceneObject* l = line.Get()) l->SetActive(decider && decider->FellOff());
}

}  // namespace

host::SceneObject* FindRingOut(const host::Ref<host::SceneObject>& root) {
  host::SceneObject* r = root.Get();
  // A banner without the line (an older interface) simply never shows it.
  return r ? r->FindPath("RingOut") : nullptr;
}

void PopIn(host::SceneObject& banner) {
  host::RoutineRunner& runner = host::RoutineRunner::On(banner);
  // Set on the runner, so the pop keeps its speed when game time is slowed.
  runner.unscaledTime = true;
  runner.StartRoutine(CoPop(&banner));
}

void LevelUiClearLevel::Initialize() {
  if (!_ringOut) _ringOut = FindRingOut(_root);
  Show(_root, false);
}

host::Routine LevelUiClearLevel::CoClearLevel(Data& data) {
  // The current opponent is the last one when the level is cleared.
  ShowRingOut(_ringOut, data.level.enemy.Get());
  Show(_root, true);
  if (host::SceneObject* root = _root.Get()) PopIn(*root);
  for (int i = 0; i < kRainbows; ++i) {
    // Looked up again for each burst, because the wait between bursts lets either one disappear.
    Player* player = data.level.player.Get();
    Level* level = data.level.root.Get();
    host::SceneObject* body = player ? player->AnimatorObject() : nullptr;
    if (body && level) {
      host::SceneObject* effect = LevelUtil::GetEffect(kRainbowEffect, &level->Object(), kRainbowSeconds, data);
      // The five bursts stand one unit apart, from x -2 at i = 0 to x +2 at i = 4.
      if (effect) effect->SetPosition(body->Position() + glm::vec3(-2.f + static_cast<float>(i), 0.f, 2.f));
    }
    host::Routine gap = util::ManualCoroutine::CoWait(kRainbowSpacing, false);
    co_yield std::move(gap);
  }
  host::Routine hold = util::ManualCoroutine::CoWait(kShowSeconds, true);
  co_yield std::move(hold);
  Show(_root, false);
}

void LevelUiFailLevel::Initialize() {
  if (!_ringOut) _ringOut = FindRingOut(_root);
  Show(_root, false);
}

host::Routine LevelUiFailLevel::CoFailLevel(Data& data) {
  ShowRingOut(_ringOut, data.level.player.Get());
  Show(_root, true);
  if (host::SceneObject* root = _root.Get()) PopIn(*root);
  // Follows the time scale: at half speed the banner stays for six real seconds.
  host::Routine hold = util::ManualCoroutine::CoWait(kShowSeconds, false);
  co_yield std::move(hold);
  Show(_root, false);
}

}  // namespace drawfight
