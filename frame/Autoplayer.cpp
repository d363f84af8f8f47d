#include "frame/Autoplayer.h"

#include <glm/vec2.hpp>

#include "fighters/Enemy.h"
#include "fighters/Player.h"
#include "frame/Level.h"
#include "frame/LevelUtil.h"
#include "host/context.h"
#include "stroke/SkillData.h"

namespace drawfight {

namespace {

/// World units per recognition grid unit.
constexpr float kGridUnit = 0.5f;
/// Frames the player rests between strokes: at least, and at most (exclusive).
constexpr int kMinRestFrames = 10;
constexpr int kMaxRestFrames = 45;

constexpr BoneType kLimbs[] = {BoneType::Body, BoneType::LeftHand, BoneType::RightHand, BoneType::LeftFoot,
                               BoneType::RightFoot};

host::Random& Rng() { return host::HostContext::Current().random; }

}  // namespace

Autoplayer::Autoplayer() : generator_([] { return Rng().Value(); }) {}

bool Autoplayer::Ready(const Data& data) const {
  const LevelData& level = data.level;
  if (!level.root || !level.loop() || level.tutorial) return false;
  const Player* player = level.player.Get();
  const Enemy* enemy = level.enemy.Get();
  if (!player || !enemy || !player->rig || !player->skill) return false;
  if (player->hp <= 0 || player->killed || player->coSkill || player->coDamege) return false;
  return enemy->Object().ActiveInHierarchy() && !enemy->killed;
}

void Autoplayer::StartStroke(Data& data) {
  Player& player = *data.level.player.Get();
  const Enemy& enemy = *data.level.enemy.Get();
  LevelRig* rig = LevelUtil::Rig(data);
  if (!rig) return;

  // An owned skill with a template, chosen at random.
  std::vector<std::shared_ptr<SkillData>> owned;
  for (const std::string& key : data.user.skillNames) {
    if (auto skill = player.skill->GetSkill(key)) owned.push_back(skill);
  }
  if (owned.empty()) return;
  const std::shared_ptr<SkillData>& skill = owned[static_cast<size_t>(Rng().Range(0, static_cast<int>(owned.size())))];

  // A limb that skill is drawn from, whose marker is on the body.
  std::vector<BoneType> limbs;
  for (BoneType limb : kLimbs) {
    if (SkillData::Fits(skill->boneType, limb) && player.rig->BoneObject(SkillManager::GetBone(limb))) {
      limbs.push_back(limb);
    }
  }
  if (limbs.empty()) return;
  const BoneType limb = limbs[static_cast<size_t>(Rng().Range(0, static_cast<int>(limbs.size())))];
  const glm::vec3 start = player.rig->BoneObject(SkillManager::GetBone(limb))->Position();

  // Forward is towards the opponent.
  const float forward = enemy.rig && enemy.rig->AnimatorObject() && player.rig->AnimatorObject() &&
                                enemy.rig->AnimatorObject()->Position().x < player.rig->AnimatorObject()->Position().x
                            ? -1.f
                            : 1.f;
  std::vector<glm::vec2> corners;
  for (const glm::vec3& p : skill->inputs) corners.emplace_back(p.x * kGridUnit, p.y * kGridUnit);
  if (corners.empty() || corners.front() != glm::vec2(0.f)) corners.insert(corners.begin(), glm::vec2(0.f));
  const std::vector<glm::vec3> finger = generator_.Draw(corners);

  stroke_.clear();
  next_ = 0;
  for (size_t i = 0; i < finger.size(); ++i) {
    const glm::vec3 world = start + glm::vec3(finger[i].x * forward, finger[i].y, 0.f);
    const glm::vec2 screen = rig->WorldToScreen(world);
    host::PointerEvent event;
    event.kind = i == 0 ? host::PointerEvent::Kind::Down : host::PointerEvent::Kind::Move;
    event.x = screen.x;
    event.y = screen.y;
    stroke_.push_back(event);
  }
  host::PointerEvent up = stroke_.back();
  up.kind = host::PointerEvent::Kind::Up;
  stroke_.push_back(up);
}

void Autoplayer::BeforeFrame(Data& data, host::FrameLoop& loop) {
  if (next_ < stroke_.size()) {
    // A stroke in progress is finished even if the fight changed meanwhile:
    // a finger does not vanish from the screen.
    loop.QueuePointerEvent(stroke_[next_++]);
    if (next_ == stroke_.size()) wait_ = Rng().Range(kMinRestFrames, kMaxRestFrames);
    return;
  }
  if (!Ready(data)) return;
  if (wait_ > 0) {
    --wait_;
    return;
  }
  StartStroke(data);
  if (next_ < stroke_.size()) loop.QueuePointerEvent(stroke_[next_++]);
}

}  // namespace drawfight
