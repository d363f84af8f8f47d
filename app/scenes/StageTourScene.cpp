// "stage_tour": every level of the catalogue in turn, 120 frames each (or
// DRAWFIGHT_TOUR_FRAMES), with its stage, props, light, camera rig and HUD
// (DRAWFIGHT_TOUR_UI=MenvikUi: the other variant), and two mannequin
// fighters (the player in blue, the opponent in red) at their starts so the
// rig has something to frame. Late in each level's turn the HUD shows a performed
// skill's name and a combo number over the opponent, and the fighters' bars
// show a fight in progress. Pair with --screenshot-every 120 for one picture
// per level.
#include <cstdlib>
#include <memory>

#include "app/DeveloperScenes.h"
#include "app/SceneMainManager.h"
#include "fighters/FighterComponents.h"
#include "frame/Level.h"
#include "frame/LevelUtil.h"
#include "records/Data.h"
#include "engine/core/context.h"
#include "engine/render/scene_render.h"
#include "engine/ui/ui.h"
#include "progression/level_list.h"
#include "progression/skill_master.h"
#include "stage/CameraManager.h"
#include "stage/StagePreview.h"
#include "stage/StageRig.h"
#include "stage/StageSetup.h"
#include "ui/CharacterUi.h"
#include "ui/LevelUiHud.h"
#include "ui/UiSetup.h"
#include "util/ResourcesUtil.h"

namespace {

using host::SceneObject;

constexpr int kFramesPerLevel = 120;

// Frames per level: DRAWFIGHT_TOUR_FRAMES when set (to watch the props come
// by), else 120.
int FramesPerLevel() {
  const char* text = std::getenv("DRAWFIGHT_TOUR_FRAMES");
  const int frames = text ? std::atoi(text) : 0;
  return frames >= 120 ? frames : kFramesPerLevel;
}

class StageTour : public host::Component {
 public:
  void Start() override {
    host::HostContext& context = host::HostContext::Current();
    cameras_ = &drawfight::CameraManager::EnsureBootCamera(context.scene);
    data_ = std::make_unique<drawfight::Data>();
    data_->game.camera = cameras_;
    // DRAWFIGHT_TOUR_UI=MenvikUi shows the alternative HUD.
    if (const char* ui = std::getenv("DRAWFIGHT_TOUR_UI")) data_->user.uiName = ui;
    const host::Json* list = context.resources.LoadJson("LevelLists/Default");
    if (list && list->contains("names")) names_ = (*list)["names"].get<std::vector<std::string>>();
  }

  void Update() override {
    if (names_.empty()) return;
    const int perLevel = FramesPerLevel();
    const int step = frame_ % perLevel;
    if (step == 0) ShowLevel(frame_ / perLevel % static_cast<int>(names_.size()));
    if (step == perLevel - 20) ShowFight();
    ++frame_;
  }

 private:
  void ShowLevel(int index) {
    drawfight::Data& data = *data_;
    if (drawfight::Level* old = data.level.root.Get()) old->Object().GetScene().Destroy(old->Object());
    data.level = drawfight::LevelData();
    data.level.tutorial = false;
    data.user.level = index + 1;
    data.user.coin = 1200 + 300 * index;
    SceneObject* object = util::ResourcesUtil::Instantiate("Levels/" + names_[static_cast<size_t>(index)], nullptr);
    if (object) object->SetActive(true);
    drawfight::Level* level = object ? object->GetComponent<drawfight::Level>() : nullptr;
    if (!level) return;
    data.level.root = level;
    auto rig = std::make_unique<drawfight::StageRig>(*object, cameras_.Get());
    auto hud = std::make_unique<drawfight::LevelUiHud>(data, *object);
    drawfight::StageRig* stageRig = rig.get();
    drawfight::LevelUiHud* levelHud = hud.get();
    level->SetParts(std::move(hud), std::move(rig));

    // The player and the first opponent as mannequins; the others wait off stage.
    bars_.clear();
    const drawfight::StagePreview preview =
        drawfight::StagePreview::Dress(*object, static_cast<int>(level->enemies.size()));
    if (preview.playerHead) Label(*object->FindChild("Player"), *preview.playerHead, true);
    if (preview.enemyHead) Label(*object->FindChild("Enemy_1"), *preview.enemyHead, false);
    fightTarget_ = preview.enemyHead;
    stageRig->StartLevel(data);
    levelHud->StartLevel(data);
    if (drawfight::LevelCamera* camera = stageRig->Camera()) camera->FrameFighters(preview.playerBones, preview.enemyBones);
  }

  void Label(SceneObject& fighter, SceneObject& head, bool player) {
    SceneObject* ui = util::ResourcesUtil::Instantiate("Character/CharacterUi", &fighter);
    if (!ui) return;
    if (auto* hp = ui->GetComponentInChildren<drawfight::CharacterUiHp>(true)) {
      hp->Object().SetActive(true);
      hp->Track(*data_, head, player);
      bars_.push_back(hp);
    }
    if (auto* name = ui->GetComponentInChildren<drawfight::CharacterUiCharacterName>(true); name && player) {
      name->Object().SetActive(true);
      name->Track(*data_, head);
    }
  }

  // A moment of a fight: the skill's name, a combo number, bars gone down.
  void ShowFight() {
    drawfight::LevelUiHud* hud = dynamic_cast<drawfight::LevelUiHud*>(drawfight::LevelUtil::Hud(*data_));
    drawfight::LevelUi* ui = hud ? hud->Ui() : nullptr;
    if (!ui) return;
    progression::SkillMaster skill;
    skill.englishSkillName = "Charge Punch";
    if (ui->skillName) ui->skillName->SetSkill(&skill);
    if (ui->hit && fightTarget_) {
      // A combo that grows through the catalogue (colourful from 6 on).
      host::SceneObject* item = drawfight::LevelUtil::GetEffect(drawfight::LevelUiHit::kItem, &ui->hit->Object(), 0, *data_);
      if (auto* number = item ? item->GetComponent<drawfight::LevelUiHitItem>() : nullptr) {
        const int combo = 1 + data_->user.level % 9;
        host::RoutineRunner::On(ui->hit->Object()).StartRoutine(number->CoPlay(*data_, combo, fightTarget_));
      }
    }
    for (size_t i = 0; i < bars_.size(); ++i) {
      if (drawfight::CharacterUiHp* bar = bars_[i].Get(); bar && bar->_image2 && bar->_image3) {
        const float share = i == 0 ? 0.8f : 0.45f;
        for (host::UiImage* image : {bar->_image2.Get(), bar->_image3.Get()}) {
          auto* rect = image->Object().GetComponent<host::RectTransform>();
          if (rect) rect->SetSize({150.f * share, rect->Size().y});
        }
      }
    }
  }

  host::Ref<drawfight::CameraManager> cameras_;
  std::unique_ptr<drawfight::Data> data_;
  std::vector<std::string> names_;
  std::vector<host::Ref<drawfight::CharacterUiHp>> bars_;
  host::Ref<SceneObject> fightTarget_;
  int frame_ = 0;
};

void BuildStageTour(host::HostContext& context) {
  app::PrepareLevelPartsScene(context);
  context.scene.CreateObject("StageTour").AddComponent<StageTour>();
}

const app::DeveloperSceneRegistrar kStageTour{
    "stage_tour", "every level's stage, props, light, camera rig and HUD in turn, 120 frames each",
    &BuildStageTour};

}  // namespace
