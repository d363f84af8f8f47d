// The three stroke steps on the level's player: the press picks the limb
// from the skill marker nearest to the finger and slows the game down; each
// held frame puts the finger on the fighting plane and draws the stroke; the
// release turns the stroke into the player's lists and reports what it is
// recognised as. The skill markers follow the player's puppet after every
// frame.
#include "fighters/Enemy.h"
#include "fighters/Player.h"
#include "frame/Level.h"
#include "frame/LevelUtil.h"
#include "engine/render/scene_camera.h"
#include "stroke/PlayerSkillUi.h"
#include "input/StrokeSteps.h"
#include "util/TimeUtil.h"

namespace drawfight {

namespace {

// The two hands' rings are drawn at least this share of a ring's width
// apart: clearly two rings, still touching the hands they stand for.
constexpr float kHandRingsApart = 0.8f;

// The level's player as the stroke steps see it.
class PlayerStroke final : public StrokeFighter {
 public:
  PlayerStroke(Data& data, Player& player) : _data(data), _player(player) {}

  std::vector<host::Ref<PlayerSkillUi>> SkillUis() const override { return LevelUtil::SkillMarkers(_player); }
  std::vector<glm::vec3>& SkillInputs() override { return _player.skillInputs; }
  std::vector<glm::vec3>& SkillSearchInputs() override { return _player.skillSearchInputs; }
  void AbandonSkill() override { _player.coSkill.reset(); }
  bool CanAct() const override { return !_player.killed && _player.hp > 0.f; }
  void FaceOpponent() override { _player.UpdateDirection(_data, 1.f); }
  float Direction() const override { return static_cast<float>(_player.direction); }
  void ShowSkillLine(const std::vector<glm::vec3>& points, BoneType) override {
    if (_player.rig) _player.rig->SetLinePoints(points);
  }

 private:
  Data& _data;
  Player& _player;
};

ScreenView MainView(const Data& data) {
  LevelRig* rig = LevelUtil::Rig(data);
  return rig ? rig->View() : ScreenView{};
}

}  // namespace

ScreenView LevelRig::View() const {
  const host::SceneCamera* camera = host::SceneCamera::Main();
  if (!camera) return {};
  return {camera->Description(), camera->TargetSize()};
}

std::vector<host::Ref<PlayerSkillUi>> LevelUtil::SkillMarkers(const Player& player) {
  std::vector<host::Ref<PlayerSkillUi>> markers;
  if (host::SceneObject* set = player.skillUis.Get()) {
    for (PlayerSkillUi* marker : set->GetComponentsInChildren<PlayerSkillUi>()) markers.emplace_back(marker);
  }
  return markers;
}

void LevelUtil::StartSkillMarkers(Data& data) {
  Player* player = data.level.player.Get();
  if (!player) return;
  const ScreenView view = MainView(data);
  // The markers sit on the puppet's bones, not on the animated body's.
  const auto puppetBone = [player](host::HumanBone bone) {
    return player->rig ? player->rig->BoneObject(bone) : nullptr;
  };
  for (const host::Ref<PlayerSkillUi>& marker : SkillMarkers(*player)) marker->StartLevel(puppetBone, view);
}

void LevelUtil::UpdateSkillMarkers(Data& data) {
  Player* player = data.level.player.Get();
  if (!player) return;
  const ScreenView view = MainView(data);
  PlayerSkillUi* hands[2] = {nullptr, nullptr};
  for (const host::Ref<PlayerSkillUi>& marker : SkillMarkers(*player)) {
    if (!marker) continue;
    marker->ManualLateUpdate(view);
    if (marker->boneType == BoneType::RightHand) hands[0] = marker.Get();
    if (marker->boneType == BoneType::LeftHand) hands[1] = marker.Get();
  }
  // In the guard pose the two hands meet: their rings are drawn apart.
  if (hands[0] && hands[1]) PlayerSkillUi::SpreadApart(*hands[0], *hands[1], kHandRingsApart);
}

void LevelUtil::JustPointerDown(Data& data) {
  Player* player = data.level.player.Get();
  if (!player) return;
  PlayerStroke stroke(data, *player);
  StrokeSteps::JustPointerDown(data.level, data.input, stroke);
}

void LevelUtil::PointerDown(Data& data) {
  Player* player = data.level.player.Get();
  LevelRig* rig = Rig(data);
  if (!player || !rig) return;
  PlayerStroke stroke(data, *player);
  StrokeSteps::PointerDown(data.level, data.input, stroke, rig->View(), rig->Grounds());
}

bool LevelUtil::JustPointerUp(Data& data) {
  Player* player = data.level.player.Get();
  if (!player) {
    util::TimeUtil::SetTimeScale(1.f);
    return false;
  }
  PlayerStroke stroke(data, *player);
  if (!StrokeSteps::JustPointerUp(data.level, stroke)) return false;
  if (player->skill) {
    // What the skill turn will recognise, for the trace.
    const BoneType bone = data.level.justPointerDownBoneType;
    Recognition recognition;
    recognition.skill = player->skill->GetSkill(player->skillSearchInputs, bone);
    recognition.templateNumber = player->skill->library().TemplateNumber(recognition.skill.get());
    StrokeSteps::Report(data.game, recognition, bone, player->skillSearchInputs.size());
  }
  return true;
}

}  // namespace drawfight
