#include "frame/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <glm/vec2.hpp>
#include <optional>

#include "fighters/Enemy.h"
#include "fighters/Player.h"
#include "frame/Level.h"
#include "frame/LevelUtil.h"
#include "records/GameEvents.h"
#include "engine/core/context.h"
#include "progression/growth.h"
#include "frame/GameWiring.h"
#include "services/RewardedAdOffer.h"
#include "stroke/SkillData.h"

namespace drawfight {

namespace {

/// World units per recognition grid unit.
constexpr float kGridUnit = 0.5f;
/// Frames the player rests between strokes: at least, and at most (exclusive).
constexpr int kMinRestFrames = 3;
constexpr int kMaxRestFrames = 15;
/// Frames a level's start screen is looked at before the first stroke.
constexpr int kStartScreenFrames = 30;
/// The start-screen frame on which a rewarded growth offer may be taken.
constexpr int kOfferFrame = 10;
/// Keeps the player's advertisement dice apart from its stroke dice.
constexpr std::uint64_t kAdDiceSalt = 0x5eedad5ull;
// Frames after a tap's release before the next look at the interface: the
// panel sets its buttons again and a window reacts in the frame after.
constexpr int kTapRestFrames = 4;

/// The skills the player moves with, and the kick, which lands the most hits
/// (about two a kick from close in, against one for the punches).
constexpr std::string_view kRunKey = "走る";
constexpr std::string_view kBackJumpKey = "バックジャンプ";
constexpr std::string_view kKickKey = "ジャンプハイキック";
/// Distances to the opponent (world units). Farther than kRunFrom the player
/// runs to kRunTo; from kKickFrom on in it kicks (the kick carries it in);
/// closer, any attack, the kick kKickWeight times as likely as each other.
constexpr float kRunFrom = 5.5f;
constexpr float kRunTo = 4.5f;
constexpr float kKickFrom = 3.0f;
constexpr int kKickWeight = 3;
/// Shortest and longest run stroke (world units).
constexpr float kMinRun = 1.0f;
constexpr float kMaxRun = 6.0f;

/// Nearer than this when the opponent starts an attack, the player jumps back
/// (world units), by this much; nearer than kCounterDistance it kicks first
/// instead (a hit cuts the opponent's move short).
constexpr float kDodgeDistance = 3.5f;
constexpr float kDodgeLength = 2.0f;
constexpr float kCounterDistance = 1.0f;

/// How far a fighter slides on after a skill that ends with a push, beyond its
/// stroke (world units; about the longest slide seen in play): the run, the
/// kick and the punches push forward, the jump back pushes backwards.
constexpr float kSlideForward = 2.5f;
constexpr float kSlideBack = 1.0f;

/// Where the ground probe starts (above every stage), how far from an edge a
/// move must end, and the probe's step along a move (world units).
constexpr float kGroundProbeHeight = 50.f;
constexpr float kEdgeMargin = 0.5f;
constexpr float kGroundStep = 0.5f;

constexpr BoneType kLimbs[] = {BoneType::Body, BoneType::LeftHand, BoneType::RightHand, BoneType::LeftFoot,
                               BoneType::RightFoot};

float SlideAfter(const SkillData& skill) { return skill.animationName == kBackJumpKey ? kSlideBack : kSlideForward; }

// Whether a fighter standing at `x` has ground under it.
bool OverGround(const std::vector<StrokeCapture::GroundRay>& grounds, float x) {
  for (const StrokeCapture::GroundRay& ray : grounds) {
    if (ray(glm::vec3(x, kGroundProbeHeight, 0.f))) return true;
  }
  return false;
}

}  // namespace

bool GroundAllTheWay(const std::vector<StrokeCapture::GroundRay>& grounds, float from, float to) {
  const float step = to > from ? kGroundStep : -kGroundStep;
  for (float x = from; step > 0.f ? x < to : x > to; x += step) {
    if (!OverGround(grounds, x)) return false;
  }
  return OverGround(grounds, to);
}

Autoplayer::Autoplayer(std::uint64_t seed)
    : _random(seed), _generator([this] { return _random.Value(); }), _adRandom(seed ^ kAdDiceSalt) {}

bool Autoplayer::Ready(const Data& data) const {
  const LevelData& level = data.level;
  // The start screen's preview ends at the first touch, so the first stroke
  // begins on it, once the screen has been up a moment, as a player's would
  // (the fighters' markers settle on their limbs in the first frames).
  if (!level.root || !level.loop()) return false;
  if (level.tutorial && _startScreenFrames < kStartScreenFrames) return false;
  const Player* player = level.player.Get();
  const Enemy* enemy = level.enemy.Get();
  if (!player || !enemy || !player->rig || !player->skill) return false;
  // A hit player may act again at once (a new skill turn ends its damage
  // routine); a skill of its own is let run.
  if (player->hp <= 0 || player->killed || player->coSkill) return false;
  return enemy->Object().ActiveInHierarchy() && !enemy->killed;
}

// The skills worth drawing now, best first, by the distance to the
// opponent. Each comes with its stroke's corners in world units, forward = +x.
std::vector<Autoplayer::Plan> Autoplayer::Choose(const Data& data, float distance, bool dodge) {
  const Player& player = *data.level.player.Get();
  auto owned = [&](std::string_view key) -> std::shared_ptr<SkillData> {
    for (const std::string& name : data.user.skillNames) {
      if (name == key) return player.skill->GetSkill(name);
    }
    return nullptr;
  };
  const std::shared_ptr<SkillData> run = owned(kRunKey);
  const std::shared_ptr<SkillData> back = owned(kBackJumpKey);
  const std::shared_ptr<SkillData> kick = owned(kKickKey);
  auto line = [](const std::shared_ptr<SkillData>& skill, float length) {
    return Plan{skill, {glm::vec2(0.f), glm::vec2(length, 0.f)}};
  };
  std::vector<Plan> plans;
  if (dodge) {
    // Too close to jump clear: strike first, a hit cuts the opponent's move.
    if (distance < kCounterDistance && kick) plans.push_back(Shaped(player, kick));
    if (back) plans.push_back(line(back, -kDodgeLength));
    return plans;
  }
  if (distance > kRunFrom && run) plans.push_back(line(run, std::clamp(distance - kRunTo, kMinRun, kMaxRun)));
  if (distance >= kKickFrom && kick) plans.push_back(Shaped(player, kick));
  // Close in: the owned attacks in a random order, the kick most likely first.
  std::vector<std::shared_ptr<SkillData>> attacks;
  for (const std::string& key : data.user.skillNames) {
    if (key == kRunKey || key == kBackJumpKey) continue;
    const std::shared_ptr<SkillData> skill = player.skill->GetSkill(key);
    if (!skill) continue;
    const int weight = key == kKickKey ? kKickWeight : 1;
    for (int i = 0; i < weight; ++i) attacks.push_back(skill);
  }
  while (!attacks.empty()) {
    const size_t pick = static_cast<size_t>(_random.Range(0, static_cast<int>(attacks.size())));
    const std::shared_ptr<SkillData> skill = attacks[pick];
    plans.push_back(Shaped(player, skill));
    attacks.erase(std::remove(attacks.begin(), attacks.end(), skill), attacks.end());
  }
  return plans;
}

// One of the skill's own templates, at its size on the grid.
Autoplayer::Plan Autoplayer::Shaped(const Player& player, const std::shared_ptr<SkillData>& skill) {
  Plan plan{skill, {}};
  std::vector<std::shared_ptr<SkillData>> shapes;
  for (const std::shared_ptr<SkillData>& candidate : player.skill->library().skills()) {
    if (candidate->animationName == skill->animationName) shapes.push_back(candidate);
  }
  const std::shared_ptr<SkillData>& shape =
      shapes.empty() ? skill : shapes[static_cast<size_t>(_random.Range(0, static_cast<int>(shapes.size())))];
  for (const glm::vec3& p : shape->inputs) plan.corners.emplace_back(p.x * kGridUnit, p.y * kGridUnit);
  if (plan.corners.empty() || plan.corners.front() != glm::vec2(0.f)) plan.corners.insert(plan.corners.begin(), glm::vec2(0.f));
  return plan;
}

bool Autoplayer::KeepOnGround(const std::vector<StrokeCapture::GroundRay>& grounds, float x, float forward,
                              Plan& plan) {
  const float slide = SlideAfter(*plan.skill);
  // Runs and jumps back end where their stroke ends, then slide on: shorten
  // them until that point has ground under it, or give them up.
  if (plan.corners.size() == 2) {
    glm::vec2& end = plan.corners.back();
    while (std::abs(end.x) >= kMinRun) {
      const float reach = end.x + (end.x > 0.f ? slide + kEdgeMargin : -slide - kEdgeMargin);
      if (GroundAllTheWay(grounds, x, x + forward * reach)) return true;
      end.x -= end.x > 0.f ? kGroundStep : -kGroundStep;
    }
    return false;
  }
  // Attacks carry the body along their stroke, through the opponent if it
  // stands close, and slide on forward: both ends of that reach need ground.
  float ahead = 0.f, behind = 0.f;
  for (const glm::vec2& corner : plan.corners) {
    ahead = std::max(ahead, corner.x);
    behind = std::min(behind, corner.x);
  }
  return GroundAllTheWay(grounds, x, x + forward * (ahead + slide + kEdgeMargin)) &&
         GroundAllTheWay(grounds, x, x + forward * (behind - kEdgeMargin));
}

void Autoplayer::StartStroke(Data& data, bool dodge) {
  Player& player = *data.level.player.Get();
  const Enemy& enemy = *data.level.enemy.Get();
  LevelRig* rig = LevelUtil::Rig(data);
  if (!rig || !player.rig->AnimatorObject() || !enemy.rig || !enemy.rig->AnimatorObject()) return;

  // Forward is towards the opponent.
  const float gap = enemy.rig->AnimatorObject()->Position().x - player.rig->AnimatorObject()->Position().x;
  const float forward = gap < 0.f ? -1.f : 1.f;
  const std::vector<StrokeCapture::GroundRay> grounds = rig->Grounds();
  std::optional<Plan> plan;
  for (Plan& candidate : Choose(data, std::abs(gap), dodge)) {
    if (KeepOnGround(grounds, player.rig->AnimatorObject()->Position().x, forward, candidate)) {
      plan = std::move(candidate);
      break;
    }
  }
  if (!plan) return;

  // A limb that skill is drawn from, whose marker is on the body.
  std::vector<BoneType> limbs;
  for (BoneType limb : kLimbs) {
    if (SkillData::Fits(plan->skill->boneType, limb) && player.rig->BoneObject(SkillManager::GetBone(limb))) {
      limbs.push_back(limb);
    }
  }
  if (limbs.empty()) return;
  const BoneType limb = limbs[static_cast<size_t>(_random.Range(0, static_cast<int>(limbs.size())))];
  const glm::vec3 start = player.rig->BoneObject(SkillManager::GetBone(limb))->Position();
  const std::vector<glm::vec3> finger = _generator.Draw(plan->corners);

  _stroke.clear();
  _next = 0;
  for (size_t i = 0; i < finger.size(); ++i) {
    const glm::vec3 world = start + glm::vec3(finger[i].x * forward, finger[i].y, 0.f);
    const glm::vec2 screen = rig->WorldToScreen(world);
    host::PointerEvent event;
    event.kind = i == 0 ? host::PointerEvent::Kind::Down : host::PointerEvent::Kind::Move;
    event.x = screen.x;
    event.y = screen.y;
    _stroke.push_back(event);
  }
  if (_stroke.empty()) return;
  host::PointerEvent up = _stroke.back();
  up.kind = host::PointerEvent::Kind::Up;
  _stroke.push_back(up);
}

bool Autoplayer::ShouldDodge(const Data& data) const {
  const LevelData& level = data.level;
  if (!level.root || !level.loop() || level.tutorial) return false;
  const Player* player = level.player.Get();
  const Enemy* enemy = level.enemy.Get();
  if (!player || !enemy || !player->rig || !enemy->rig || player->hp <= 0 || player->killed) return false;
  if (!enemy->coSkill || enemy->coSkill->Serial() == _dodged || !player->rig->AnimatorObject() ||
      !enemy->rig->AnimatorObject()) {
    return false;
  }
  const float gap = std::abs(enemy->rig->AnimatorObject()->Position().x - player->rig->AnimatorObject()->Position().x);
  return gap < kDodgeDistance;
}

void Autoplayer::SpendCoins(Data& data) const {
  using progression::Growth;
  using progression::GrowthStat;
  if (!Growth::PanelShown(data.user)) return;
  // The cheaper affordable stat first, hit points on equal prices.
  while (true) {
    const progression::GrowthOffer hp = Growth::Offer(data.user, GrowthStat::Hp);
    const progression::GrowthOffer attack = Growth::Offer(data.user, GrowthStat::Attack);
    if (!hp.affordable && !attack.affordable) return;
    const bool buyHp = hp.affordable && (!attack.affordable || hp.price <= attack.price);
    const GrowthStat stat = buyHp ? GrowthStat::Hp : GrowthStat::Attack;
    if (!Growth::Buy(data.user, stat).applied) return;
    data.game.Emit(game_event::kGrowth, {{"stat", buyHp ? "hp" : "attack"},
                                         {"level", buyHp ? data.user.playerHpLevel : data.user.playerAttackLevel},
                                         {"paid", "coins"},
                                         {"coins", buyHp ? hp.price : attack.price},
                                         {"total", data.user.coin}});
  }
}

bool Autoplayer::WatchAd(Data&) {
  BootServices& services = *LevelUtil::Wiring().services;
  AdViewer* viewer = services.Viewer();
  if (!viewer) return false;
  const host::LocalAdScreen& screen = viewer->Screen();
  const float seconds = host::HostContext::Current().time.unscaledDeltaTime;
  const host::LocalAdNetworkSettings& habits = viewer->Habits();
  if (!screen.showing) {
    _adPlanned = false;
    // Nothing on screen while the game waits for an advertisement: the
    // emergency button is the way on once it shows.
    if (!services.AdPlaying()) return false;
    if (viewer->EmergencyButtonShown()) {
      _sinceEmergency += seconds;
      if (_sinceEmergency >= habits.closeDelay) {
        viewer->PressEmergencyButton();
        _sinceEmergency = 0;
      }
    }
    return true;
  }
  if (!_adPlanned) {
    _adPlanned = true;
    _sinceDone = 0;
    _closeAt = -1;
    if (screen.format == host::AdFormat::Rewarded && _adRandom.Value() < habits.closeEarly) {
      _closeAt = _adRandom.Range(0.f, static_cast<float>(screen.length) * 0.9f);
    }
  }
  if (_closeAt >= 0 && screen.elapsed >= _closeAt) {
    viewer->PressClose();
    return true;
  }
  const bool done = screen.format == host::AdFormat::Rewarded ? screen.rewardEarned : screen.closeShown;
  if (done) {
    _sinceDone += seconds;
    if (_sinceDone >= habits.closeDelay) viewer->PressClose();
  }
  return true;
}

void Autoplayer::TakeRewardedOffer(Data& data) {
  using progression::Growth;
  using progression::GrowthStat;
  const std::shared_ptr<BootServices>& services = LevelUtil::Wiring().services;
  AdViewer* viewer = services ? services->Viewer() : nullptr;
  if (!viewer || services->AdPlaying() || !services->RewardedReady() || !Growth::PanelShown(data.user)) return;
  // The growth panel offers an advertisement on a button the coins do not reach.
  std::optional<GrowthStat> offered;
  for (GrowthStat stat : {GrowthStat::Hp, GrowthStat::Attack}) {
    const progression::GrowthOffer offer = Growth::Offer(data.user, stat);
    if (!offer.top && !offer.affordable) {
      offered = stat;
      break;
    }
  }
  if (!offered || !(_adRandom.Value() < viewer->Habits().rewardedOffer)) return;
  const GrowthStat stat = *offered;
  data.level.AddCoroutine(CoWatchRewarded(services, data, stat == GrowthStat::Hp ? "growth_hp" : "growth_attack",
                                          [stat](Data& d) { Growth::GrantFromAd(d.user, stat); }));
}

std::optional<std::string_view> Autoplayer::NextControl(const Data& data) const {
  using progression::Growth;
  using progression::GrowthStat;
  const LevelHud* hud = LevelUtil::Hud(data);
  if (!hud || !data.level.root) return std::nullopt;
  if (!data.level.loop()) {
    for (std::string_view control : {"reward_get", "reward_next"}) {
      if (hud->ControlScreenPoint(control)) return control;
    }
    return std::nullopt;
  }
  if (!data.level.tutorial || !Growth::PanelShown(data.user)) return std::nullopt;
  // The cheaper affordable stat first, hit points on equal prices.
  const progression::GrowthOffer hp = Growth::Offer(data.user, GrowthStat::Hp);
  const progression::GrowthOffer attack = Growth::Offer(data.user, GrowthStat::Attack);
  if (!hp.affordable && !attack.affordable) return std::nullopt;
  const bool buyHp = hp.affordable && (!attack.affordable || hp.price <= attack.price);
  const std::string_view control = buyHp ? "hp_growth" : "attack_growth";
  if (!hud->ControlScreenPoint(control)) return std::nullopt;
  return control;
}

bool Autoplayer::Tap(const Data& data, std::string_view control) {
  const LevelHud* hud = LevelUtil::Hud(data);
  const std::optional<glm::vec2> point = hud ? hud->ControlScreenPoint(control) : std::nullopt;
  if (!point) return false;
  host::PointerEvent down;
  down.kind = host::PointerEvent::Kind::Down;
  down.x = point->x;
  down.y = point->y;
  host::PointerEvent up = down;
  up.kind = host::PointerEvent::Kind::Up;
  _stroke = {down, up};
  _next = 0;
  return true;
}

void Autoplayer::BeforeFrame(Data& data, host::FrameLoop& loop) {
  if (WatchAd(data)) return;
  _startScreenFrames = data.level.tutorial ? _startScreenFrames + 1 : 0;
  if (data.level.root && data.level.loop() && data.level.tutorial && _startScreenFrames == kOfferFrame) {
    TakeRewardedOffer(data);
  }
  const LevelHud* hud = LevelUtil::Hud(data);
  const bool pressable = hud && hud->HasControls();
  const bool ended = data.level.root && !data.level.loop();
  // Without controls to press, the coins go into growth between levels (the
  // end banners), as a player would spend them on the next start screen.
  if (!pressable && ended && !_spent) SpendCoins(data);
  _spent = ended;
  if (_next < _stroke.size()) {
    // A stroke in progress is finished even if the fight changed meanwhile:
    // a finger does not vanish from the screen.
    loop.QueuePointerEvent(_stroke[_next++]);
    if (_next == _stroke.size()) _wait = _random.Range(kMinRestFrames, kMaxRestFrames);
    return;
  }
  if (_tapRest > 0) {
    --_tapRest;
    return;
  }
  if (pressable) {
    if (const std::optional<std::string_view> control = NextControl(data); control && Tap(data, *control)) {
      loop.QueuePointerEvent(_stroke[_next++]);
      _tapRest = kTapRestFrames;
      return;
    }
  }
  const bool dodge = ShouldDodge(data);
  if (!dodge && !Ready(data)) return;
  if (dodge) {
    // Seen the opponent's stroke line: jump back out of its reach, cutting
    // short whatever the player was doing.
    _dodged = data.level.enemy->coSkill->Serial();
    StartStroke(data, true);
  } else if (_wait > 0) {
    --_wait;
    return;
  } else {
    StartStroke(data, false);
  }
  if (_next < _stroke.size()) loop.QueuePointerEvent(_stroke[_next++]);
}

}  // namespace drawfight
