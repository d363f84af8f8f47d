// "windows": the interface around the fight over the first level's stage, in
// turn, 150 frames each: the start screen (growth panel, one button offering
// its price and one an advertisement, and the finger demonstrating a skill),
// the reward window with its moving preview, the settings window and the
// network error window. Pair with --screenshot-every for pictures. What the
// scene saves goes into its own folder under the system's temporary folder.
#include <memory>

#include "app/DeveloperScenes.h"
#include "app/SceneMainManager.h"
#include "engine/core/context.h"
#include "engine/render/scene_render.h"
#include "fighters/FighterComponents.h"
#include "frame/Level.h"
#include "frame/LevelUtil.h"
#include "progression/master_data.h"
#include "records/Data.h"
#include "services/LocalServices.h"
#include "stage/CameraManager.h"
#include "stage/StagePreview.h"
#include "stage/StageRig.h"
#include "stage/StageSetup.h"
#include "ui/LevelUiHud.h"
#include "ui/LevelUiTutorial.h"
#include "ui/UiSetup.h"
#include "util/ManualCoroutine.h"
#include "util/ResourcesUtil.h"

namespace {

using host::SceneObject;

constexpr int kFramesPerPhase = 150;
constexpr int kPhases = 4;

class WindowsTour : public host::Component {
 public:
  void Start() override {
    host::HostContext& context = host::HostContext::Current();
    cameras_ = &drawfight::CameraManager::EnsureBootCamera(context.scene);
    data_ = std::make_unique<drawfight::Data>();
    data_->game.camera = cameras_;
    progression::MasterData::Load("Default", {});
  }

  void Update() override {
    const int step = frame_ % kFramesPerPhase;
    if (step == 0) ShowPhase(frame_ / kFramesPerPhase % kPhases);
    if (window_ && !window_->Finished()) window_->MoveNext();
    ++frame_;
  }

 private:
  drawfight::LocalServices* Services() {
    return dynamic_cast<drawfight::LocalServices*>(drawfight::LevelUtil::Wiring().services.get());
  }

  drawfight::LevelUi* ShowLevel() {
    drawfight::Data& data = *data_;
    window_.reset();
    if (drawfight::Level* old = data.level.root.Get()) old->Object().GetScene().Destroy(old->Object());
    data.level = drawfight::LevelData();
    data.user.level = 2;
    data.user.coin = 4000;
    data.user.playerAttackLevel = 3;  // the next attack level costs more than the coins
    SceneObject* object = util::ResourcesUtil::Instantiate("Levels/Level_01", nullptr);
    if (object) object->SetActive(true);
    drawfight::Level* level = object ? object->GetComponent<drawfight::Level>() : nullptr;
    if (!level) return nullptr;
    data.level.root = level;
    auto rig = std::make_unique<drawfight::StageRig>(*object, cameras_.Get());
    auto hud = std::make_unique<drawfight::LevelUiHud>(data, *object);
    drawfight::StageRig* stageRig = rig.get();
    drawfight::LevelUiHud* levelHud = hud.get();
    level->SetParts(std::move(hud), std::move(rig));
    preview_ = drawfight::StagePreview::Dress(*object, static_cast<int>(level->enemies.size()));
    stageRig->StartLevel(data);
    levelHud->StartLevel(data);
    if (drawfight::LevelCamera* camera = stageRig->Camera()) {
      camera->FrameFighters(preview_.playerBones, preview_.enemyBones);
    }
    return levelHud->Ui();
  }

  void ShowPhase(int phase) {
    drawfight::LocalServices* services = Services();
    if (services) {
      services->rewardedReady = true;
      services->networkReachable = phase != 3;
    }
    drawfight::LevelUi* ui = ShowLevel();
    if (!ui) return;
    drawfight::Data& data = *data_;
    switch (phase) {
      case 0: {
        SceneObject* overlay = util::ResourcesUtil::Instantiate(drawfight::LevelUi::kTutorial, ui->startLevelRoot.Get());
        auto* tutorial = overlay ? overlay->GetComponent<drawfight::LevelUiTutorial>() : nullptr;
        if (!tutorial) break;
        if (preview_.playerBones.size() > 5) tutorial->limbStandIn = preview_.playerBones[5];  // the right hand
        data.user.prevPreviewSkillName.clear();
        tutorial->Set(data);
        break;
      }
      case 1:
        ui->OnOpenRewardSkill();
        window_ = std::make_unique<util::ManualCoroutine>(ui->CoOpenRewardSkill(data), true);
        break;
      case 2:
        window_ = std::make_unique<util::ManualCoroutine>(ui->CoOpenSettingWindow(data), true);
        break;
      default:
        window_ = std::make_unique<util::ManualCoroutine>(ui->CoOpenNetworkErrorWindow(data, false), true);
        break;
    }
    if (phase != 0) ui->EndSkillPreview(data);
  }

  host::Ref<drawfight::CameraManager> cameras_;
  std::unique_ptr<drawfight::Data> data_;
  drawfight::StagePreview preview_;
  std::unique_ptr<util::ManualCoroutine> window_;
  int frame_ = 0;
};

void BuildWindowsTour(host::HostContext& context) {
  // The switches and the demonstration save the record into the scene's
  // own folder (the program gives every scene one), never a player's save.
  app::PrepareLevelPartsScene(context);
  context.scene.CreateObject("WindowsTour").AddComponent<WindowsTour>();
}

const app::DeveloperSceneRegistrar kWindowsTour{
    "windows", "the start screen's growth panel and finger, the reward, settings and network windows, 150 frames each",
    &BuildWindowsTour};

}  // namespace
