#include "frame/GameWiring.h"
#include "frame/Level.h"
#include "frame/LocalServices.h"
#include "frame/PlainHud.h"
#include "frame/PlainRig.h"
#include "host/context.h"
#include "host/format.h"
#include "host/physics.h"
#include "host/render.h"
#include "util/ManualCoroutine.h"

namespace drawfight {

host::Routine LocalServices::CoShowInterstitial() { co_return; }

void PlainHud::StartLevel(Data&) { banner_.clear(); }

host::Routine PlainHud::CoStartSkillPreview(Data&) { co_return; }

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

host::Routine PlainHud::CoOpenRewardSkill(Data&) { co_return; }
host::Routine PlainHud::CoOpenSettingWindow(Data&) { co_return; }
host::Routine PlainHud::CoOpenNetworkErrorWindow(Data&) { co_return; }

PlainRig::PlainRig(float groundTop, float groundHalfWidth) : groundTop_(groundTop), groundHalfWidth_(groundHalfWidth) {
  // Far enough in front of the plane that x in about [-6, 6] is in view on
  // the portrait screen.
  camera_.LookAt({0.f, 2.5f, 19.f}, {0.f, 1.5f, 0.f});
  camera_.fieldOfView = 60.f;
}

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
  const float top = groundTop_;
  const float half = groundHalfWidth_;
  return {[top, half](const glm::vec3& origin) -> std::optional<float> {
    if (origin.x < -half || origin.x > half || origin.y < top) return std::nullopt;
    return top;
  }};
}

std::string StatusLine(const Data& data) {
  const Level* level = data.level.root.Get();
  const auto* hud = level ? dynamic_cast<const PlainHud*>(level->Hud()) : nullptr;
  std::string line = host::Format("Level {0}  Coins {1}", data.user.level, data.user.coin);
  if (hud && !hud->Banner().empty()) line += "  " + hud->Banner();
  return line;
}

void GameWiring::FillStandIns() {
  if (!services) services = std::make_shared<LocalServices>();
  if (!makeHud) makeHud = [](Data&, Level&) { return std::make_unique<PlainHud>(); };
  if (!makeRig) makeRig = [](Data&, Level&) { return std::make_unique<PlainRig>(); };
  if (!simulatePhysics) {
    simulatePhysics = [](float seconds) {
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
}

}  // namespace drawfight
