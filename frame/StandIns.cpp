/*
 * Supplies the working parts of a level that has no real interface, camera rig or services.
 * PlainHud's routines set a banner and wait, or finish at once; PlainRig follows the fighters with
 * one camera and answers ground queries from its boxes. GameWiring::FillStandIns plugs these in
 * wherever the wiring is still empty, so it has to run after the custom choices are set.
 */
#include <algorithm>
#include <cmath>

#include "fighters/Enemy.h"
#include "fighters/Player.h"
#include "frame/GameWiring.h"
#include "frame/Level.h"
#include "services/LocalServices.h"
#include "frame/PlainHud.h"
#include "frame/PlainRig.h"
#include "engine/core/context.h"
#include "platform/format.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "progression/reward_progress.h"
#include "util/ManualCoroutine.h"
#include "util/TimeUtil.h"

namespace drawfight {

void PlainHud::StartLevel(Data&) { banner_.clear(); }

host::Routine PlainHud::CoStartSkillPreview(Data&) { co_return; }

// The banner text outlives the wait and is cleared by the next StartLevel.
host::Routine PlainHud::CoClearLevel(Data&) {
  banner_ = "LEVEL CLEAR";
  host::Routine wait = util::ManualCoroutine::CoWait(kBannerSeconds, true);
  co_yield std::move(wait);
}

host::Routine PlainHud::CoFailLevel(Data&) {
  banner_ = "LEVEL FAILED";
  host::Routine wait = util::ManualCoroutine::CoWait(kBannerSeconds, true);
  co_yield std::move(wait);
}

host::Routine PlainHud::CoOpenRewardSkill(Data& data) {
  // No window to press: the step of this clear is kept, and a full bar
  // gives the skill, as the window's get button would.
  const progression::RewardOffer offer = progression::RewardProgress::Offer(data.user);
  // Without a skill on offer, neither the step nor a skill is recorded.
  if (!offer.skill) co_return;
  if (offer.fillsBar) {
    progression::RewardProgress::TakeSkill(data.user, *offer.skill);
  } else {
    progression::RewardProgress::KeepStep(data.user);
  }
}
host::Routine PlainHud::CoOpenSettingWindow(Data&) { co_return; }
host::Routine PlainHud::CoOpenNetworkErrorWindow(Data&) { co_return; }

// The centre lies half a unit under the requested top because the box is 1 high: groundTop 2 gives
// centre 1.5 and Top() 2.
PlainRig::PlainRig(float groundTop, float groundHalfWidth)
    : PlainRig(std::vector<GroundBox>{GroundBox{{0.f, groundTop - 0.5f, 0.f}, {groundHalfWidth, 0.5f, 3.f}}}) {}

PlainRig::PlainRig(std::vector<GroundBox> grounds) : grounds_(std::move(grounds)) {
  // The fallback keeps grounds_ from being empty, so Grounds() has at least one entry.
  if (grounds_.empty()) grounds_.push_back(GroundBox{{0.f, -0.5f, 0.f}, {10.f, 0.5f, 3.f}});
  // Far enough in front of the plane that x in about [-6, 6] is in view on
  // the portrait screen.
  camera_.LookAt({0.f, 2.5f, 19.f}, {0.f, 1.5f, 0.f});
  camera_.fieldOfView = 60.f;
}

void PlainRig::LateUpdate(Data& data) {
  const Player* player = data.level.player.Get();
  const Enemy* enemy = data.level.enemy.Get();
  const host::SceneObject* a = player && player->rig ? player->rig->AnimatorObject() : nullptr;
  const host::SceneObject* b = enemy && enemy->rig ? enemy->rig->AnimatorObject() : nullptr;
  // With no player body to follow, the camera holds its place.
  if (!a) return;
  // An inactive opponent is ignored, so the view centres on the player alone. With the player at x
  // = -2 and an active opponent at 4, the middle is 1.
  const float middle = b && enemy->Object().ActiveInHierarchy() ? 0.5f * (a->Position().x + b->Position().x)
                                                                  : a->Position().x;
  const float seconds = util::TimeUtil::DeltaTime();
  // Exponential closing makes the motion independent of frame rate: 0.1 s covers 1 - exp(-0.25),
  // about 22% of the gap, whether taken as one frame or two. A delta of zero moves nothing.
  const float shift = (middle - camera_.position.x) * (1.f - std::exp(-kFollowRate * seconds));
  camera_.position.x += shift;
}

// The renderer's current size wins; the reference size serves when there is no context or
// renderer.
glm::ivec2 PlainRig::ScreenSize() const {
  if (host::HostContext* context = host::HostContext::TryCurrent(); context && context->renderer) {
    return context->renderer->ScreenSize();
  }
  return {kScreenWidth, kScreenHeight};
}

std::optional<std::pair<glm::vec3, glm::vec3>> PlainRig::ScreenRay(const glm::vec2& screen) const {
  host::Ray ray = host::ScreenPointToRay(camera_, ScreenSize(), screen);
  return std::make_pair(ray.origin, ray.direction);
}

glm::vec2 PlainRig::WorldToScreen(const glm::vec3& world) const {
  glm::vec3 p = host::WorldToScreenPoint(camera_, ScreenSize(), world);
  return {p.x, p.y};
}

std::vector<StrokeCapture::GroundRay> PlainRig::Grounds() const {
  std::vector<StrokeCapture::GroundRay> rays;
  for (const GroundBox& box : grounds_) {
    // Each ray holds its own copy of the box, so it stays valid after the rig is gone.
    rays.push_back([box](const glm::vec3& origin) -> std::optional<float> {
      const float top = box.Top();
      // The answer is the ground's height, not a distance. Origins below the top miss, while the
      // top itself and the side edges count; z is not tested. For a box with centre x 0, half
      // width 10 and top 0, an origin at (10, 3) gives 0 and one at (10.1, 3) gives nothing.
      if (std::abs(origin.x - box.center.x) > box.halfSize.x || origin.y < top) return std::nullopt;
      return top;
    });
  }
  return rays;
}

// Only empty members are filled, so choices made earlier survive and a second call changes
// nothing.
void GameWiring::FillStandIns() {
  if (!services) services = std::make_shared<LocalServices>();
  if (!makeHud) makeHud = [](Data&, Level&) { return std::make_unique<PlainHud>(); };
  if (!makeRig) makeRig = [](Data&, Level&) { return std::make_unique<PlainRig>(); };
  if (!simulatePhysics) {
    simulatePhysics = [](float seconds) {
      // The world is looked up at each call, so one created or replaced later is still found;
      // without a world the step does nothing.
      if (auto& world = host::HostContext::Current().physics) world->Step(seconds);
    };
  }
  if (!setAutoPhysics) {
    setAutoPhysics = [](bool automatic) {
      if (auto& world = host::HostContext::Current().physics) world->SetAutoSimulation(automatic);
    };
  }
  if (!initializeCameras) initializeCameras = [](Data&) {};
  if (!initializeDebug) initializeDebug = [](Data&) {};
  if (!updateDebug) updateDebug = [](Data&) {};
}

}  // namespace drawfight
