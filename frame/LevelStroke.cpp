// The three stroke steps: the press picks the limb from the marker nearest
// to the finger and slows the game down; each held frame puts the finger on
// the fighting plane; the release turns the stroke into the player's lists.
#include <limits>

#include "fighters/Enemy.h"
#include "fighters/Player.h"
#include "frame/Level.h"
#include "frame/LevelUtil.h"
#include "host/humanoid.h"
#include "util/TimeUtil.h"

namespace drawfight {

namespace {

/// Time scale while a stroke is drawn.
constexpr float kDrawingTimeScale = 0.05f;

/// The skill markers, in marker order (earlier wins on equal distances).
constexpr BoneType kMarkerBones[] = {BoneType::Body, BoneType::LeftHand, BoneType::RightHand,
                                     BoneType::LeftFoot, BoneType::RightFoot};

}  // namespace

void LevelUtil::JustPointerDown(Data& data) {
  util::TimeUtil::SetTimeScale(kDrawingTimeScale);
  LevelData& level = data.level;
  level.worldInputs.clear();
  level.worldResampleInputs.clear();
  Level* root = CurrentLevel(data);
  if (root) root->Stroke().Press();
  Player* player = level.player.Get();
  if (player) {
    player->coSkill.reset();
    // The marker nearest to the finger, measured on the screen.
    const glm::vec2 pointer(data.input.pointerPosition);
    LevelRig* rig = Rig(data);
    float best = std::numeric_limits<float>::infinity();
    for (BoneType type : kMarkerBones) {
      host::SceneObject* bone = player->rig ? player->rig->BoneObject(SkillManager::GetBone(type)) : nullptr;
      if (!bone || !rig) continue;
      const glm::vec2 marker = rig->WorldToScreen(bone->Position());
      const float distance = glm::length(marker - pointer);
      if (distance < best) {
        best = distance;
        level.justPointerDownBoneType = type;
        level.justPointerDownScreenOffset = glm::vec3(marker - pointer, 0.f);
      }
    }
    player->skillInputs.clear();
    player->skillSearchInputs.clear();
  }
  level.inputLength = 0;
}

void LevelUtil::PointerDown(Data& data) {
  LevelData& level = data.level;
  Level* root = CurrentLevel(data);
  LevelRig* rig = Rig(data);
  if (!root || !rig) return;
  const glm::vec2 screen = glm::vec2(data.input.pointerPosition + level.justPointerDownScreenOffset);
  auto ray = rig->ScreenRay(screen);
  if (!ray) return;
  StrokeCapture& stroke = root->Stroke();
  stroke.Hold(ray->first, ray->second, rig->Grounds());
  level.worldInputs = stroke.worldInputs();
  level.worldResampleInputs = stroke.worldResampleInputs();
  level.inputLength = stroke.inputLength();
  if (Player* player = level.player.Get(); player && player->rig) player->rig->SetLinePoints(level.worldResampleInputs);
}

void LevelUtil::JustPointerUp(Data& data) {
  util::TimeUtil::SetTimeScale(1.f);
  Player* player = data.level.player.Get();
  if (!player || player->killed || player->hp <= 0) return;
  player->UpdateDirection(data, 1.f);
  if (Level* root = CurrentLevel(data)) {
    root->Stroke().Release(static_cast<float>(player->direction), player->skillInputs, player->skillSearchInputs);
  }
  if (data.game.events && player->skill) {
    // What recognition will make of this stroke, for the trace.
    const BoneType bone = data.level.justPointerDownBoneType;
    std::shared_ptr<SkillData> best = player->skill->GetSkill(player->skillSearchInputs, bone);
    int number = -1;
    const auto& skills = player->skill->library().skills();
    for (size_t i = 0; i < skills.size(); ++i) {
      if (skills[i] == best) number = static_cast<int>(i);
    }
    data.game.Emit(game_event::kStrokeReleased, {{"bone", std::string(BoneTypeName(bone))},
                                                 {"key", best ? best->animationName : std::string()},
                                                 {"template", number},
                                                 {"score", best ? best->score : 0.f},
                                                 {"points", player->skillSearchInputs.size()}});
  }
}

}  // namespace drawfight
