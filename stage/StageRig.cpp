#include "stage/StageRig.h"

#include "fighters/Enemy.h"
#include "fighters/Player.h"
#include "platform/log.h"
#include "engine/render/screen.h"

namespace drawfight {
namespace {

std::vector<host::SceneObject*> FramedBones(const Character* fighter) {
  std::vector<host::SceneObject*> bones;
  if (!fighter || !fighter->rig) return bones;
  for (host::HumanBone bone : LevelCamera::kFramedBones) {
    if (host::SceneObject* object = fighter->rig->BoneObject(bone)) bones.push_back(object);
  }
  return bones;
}

}  // namespace

StageRig::StageRig(host::SceneObject& level, CameraManager* cameras) : cameras_(cameras) {
  camera_ = level.GetComponentInChildren<LevelCamera>(true);
  stage_ = level.GetComponentInChildren<LevelStage>(true);
  if (!camera_) host::Log::Error("[StageRig] the level has no LevelCamera");
  if (!stage_) host::Log::Error("[StageRig] the level has no LevelStage");
}

void StageRig::StartLevel(Data& data) {
  data.level.camera = camera_;
  data.level.stage = stage_;
  if (LevelCamera* rig = camera_.Get()) rig->StartLevel();
  if (LevelStage* stage = stage_.Get()) stage->StartLevel(data);
}

void StageRig::FrameFighters(Data& data) {
  LevelCamera* rig = camera_.Get();
  if (!rig) return;
  const std::vector<host::SceneObject*> player = FramedBones(data.level.player.Get());
  std::vector<std::vector<host::SceneObject*>> enemies;
  for (const host::Ref<Enemy>& enemy : data.level.enemies) enemies.push_back(FramedBones(enemy.Get()));
  rig->FrameFighters(player, enemies);
}

void StageRig::ActivateOpponentCamera(int index) {
  if (LevelCamera* rig = camera_.Get()) rig->ActivateCamera(index);
}

bool StageRig::ActivateClearCamera() {
  LevelCamera* rig = camera_.Get();
  return rig && rig->ActivateClearCamera();
}

void StageRig::Deactivate() {
  if (LevelCamera* rig = camera_.Get()) rig->DeactivateCameras();
  if (LevelStage* stage = stage_.Get()) stage->Object().SetActive(false);
}

void StageRig::Shake() {
  if (LevelCamera* rig = camera_.Get()) rig->Shake();
}

void StageRig::SettleCamera() {
  CameraManager* cameras = cameras_.Get();
  if (!cameras) return;
  // A level retried after a loss starts while the lost level's camera is
  // still live: the new level cuts in rather than blending from that view.
  if (host::CameraBrain* brain = cameras->brain.Get()) brain->Cut();
  // A step of no time: the live camera, enabled a moment ago, jumps to its
  // framing and the main camera takes its pose.
  cameras->UpdateCamera(0.f);
}

host::Camera StageRig::MainCamera() const {
  if (const CameraManager* cameras = cameras_.Get()) return cameras->Description();
  // No camera of the run (tests): the opening view of the rig's first camera.
  host::Camera fixed;
  if (const LevelCamera* rig = camera_.Get(); rig && !rig->virtualCameras.empty() && rig->virtualCameras[0]) {
    const host::CameraState state = rig->virtualCameras[0]->State();
    fixed.position = state.position;
    fixed.rotation = state.rotation;
    fixed.fieldOfView = state.fieldOfView;
  }
  return fixed;
}

std::optional<std::pair<glm::vec3, glm::vec3>> StageRig::ScreenRay(const glm::vec2& screen) const {
  const host::Ray ray = host::ScreenPointToRay(MainCamera(), host::Screen::Current().size, screen);
  return std::make_pair(ray.origin, ray.direction);
}

glm::vec2 StageRig::WorldToScreen(const glm::vec3& world) const {
  const glm::vec3 p = host::WorldToScreenPoint(MainCamera(), host::Screen::Current().size, world);
  return {p.x, p.y};
}

std::vector<StrokeCapture::GroundRay> StageRig::Grounds() const {
  std::vector<StrokeCapture::GroundRay> rays;
  const LevelStage* stage = stage_.Get();
  if (!stage) return rays;
  for (const host::Ref<LevelGround>& ground : stage->grounds) {
    host::Ref<LevelGround> piece = ground;
    rays.push_back([piece](const glm::vec3& origin) -> std::optional<float> {
      const LevelGround* g = piece.Get();
      if (!g || !g->Object().ActiveInHierarchy()) return std::nullopt;
      std::optional<float> top = g->TopUnder(origin);
      // A downward ray meets only a top below its origin.
      if (!top || *top > origin.y) return std::nullopt;
      return top;
    });
  }
  return rays;
}

}  // namespace drawfight
