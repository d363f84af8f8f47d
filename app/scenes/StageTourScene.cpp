// "stage_tour": every level of the catalogue in turn, 120 frames each, with
// its stage, props, light, camera rig and HUD, and two mannequin fighters
// (the player in blue, the opponent in red) at their starts so the rig has
// something to frame. Late in each level's turn the HUD shows a performed
// skill's name and a combo number over the opponent, and the fighters' bars
// show a fight in progress. Pair with --screenshot-every 120 for one picture
// per level.
#include <memory>

#include "app/DeveloperScenes.h"
#include "fighters/FighterComponents.h"
#include "frame/Level.h"
#include "frame/LevelUtil.h"
#include "frame/records/Data.h"
#include "host/context.h"
#include "host/mesh_renderer.h"
#include "host/scene_render.h"
#include "host/ui.h"
#include "progression/level_list.h"
#include "progression/skill_master.h"
#include "stage/CameraManager.h"
#include "stage/StageRig.h"
#include "stage/StageSetup.h"
#include "ui/CharacterUi.h"
#include "ui/LevelUiHud.h"
#include "ui/UiSetup.h"
#include "util/ResourcesUtil.h"

namespace {

using host::SceneObject;

constexpr int kFramesPerLevel = 120;

// One limb part: a primitive of `mesh` at a local placement.
SceneObject& Part(SceneObject& parent, const char* name, const char* mesh, glm::vec3 position, glm::vec3 scale,
                  glm::vec4 color, glm::vec3 euler = glm::vec3(0)) {
  SceneObject& o = parent.CreateChild(name);
  o.SetLocalPosition(position);
  o.SetLocalRotation(glm::quat(glm::radians(euler)));
  o.SetLocalScale(scale);
  auto& r = o.AddComponent<host::MeshRenderer>();
  r.SetPrimitive(mesh);
  r.MaterialInstance().color = color;
  return o;
}

struct Mannequin {
  std::vector<SceneObject*> bones;  // hips, head, left foot, right foot, left hand, right hand
  SceneObject* head = nullptr;
};

// A fighter in a guard stance facing +x (facing -1: -x), built from shapes.
Mannequin BuildMannequin(SceneObject& fighter, glm::vec4 suit, glm::vec4 trim, int facing) {
  const glm::vec4 skin{0.98f, 0.80f, 0.64f, 1.f};
  SceneObject& body = fighter.CreateChild("Mannequin");
  body.SetLocalRotation(glm::angleAxis(glm::radians(facing > 0 ? 0.f : 180.f), glm::vec3(0, 1, 0)));
  Mannequin m;
  SceneObject& hips = Part(body, "Hips", "Sphere", {0, 1.0f, 0}, {0.46f, 0.3f, 0.34f}, trim);
  SceneObject& torso = Part(body, "Torso", "Capsule", {0.04f, 1.42f, 0}, {0.44f, 0.3f, 0.3f}, suit, {0, 0, -6});
  (void)torso;
  m.head = &Part(body, "Head", "Sphere", {0.1f, 1.98f, 0}, glm::vec3(0.36f), skin);
  Part(*m.head, "Band", "Box", {0, 0.18f, 0}, {1.06f, 0.22f, 1.06f}, trim);
  Part(body, "LegL", "Capsule", {-0.16f, 0.52f, 0.14f}, {0.2f, 0.27f, 0.2f}, suit, {0, 0, -14});
  Part(body, "LegR", "Capsule", {0.2f, 0.52f, -0.14f}, {0.2f, 0.27f, 0.2f}, suit, {0, 0, 14});
  SceneObject& footL = Part(body, "FootL", "Box", {-0.26f, 0.07f, 0.14f}, {0.3f, 0.14f, 0.16f}, trim);
  SceneObject& footR = Part(body, "FootR", "Box", {0.36f, 0.07f, -0.14f}, {0.3f, 0.14f, 0.16f}, trim);
  Part(body, "ArmL", "Capsule", {0.26f, 1.5f, 0.22f}, {0.16f, 0.22f, 0.16f}, suit, {0, 0, 70});
  Part(body, "ArmR", "Capsule", {0.2f, 1.36f, -0.24f}, {0.16f, 0.22f, 0.16f}, suit, {0, 0, 55});
  SceneObject& handL = Part(body, "HandL", "Sphere", {0.52f, 1.62f, 0.22f}, glm::vec3(0.2f), trim);
  SceneObject& handR = Part(body, "HandR", "Sphere", {0.44f, 1.5f, -0.24f}, glm::vec3(0.2f), trim);
  m.bones = {&hips, m.head, &footL, &footR, &handL, &handR};
  return m;
}

class StageTour : public host::Component {
 public:
  void Start() override {
    host::HostContext& context = host::HostContext::Current();
    cameras_ = &drawfight::CameraManager::EnsureBootCamera(context.scene);
    data_ = std::make_unique<drawfight::Data>();
    data_->game.camera = cameras_;
    const host::Json* list = context.resources.LoadJson("LevelLists/Default");
    if (list && list->contains("names")) names_ = (*list)["names"].get<std::vector<std::string>>();
  }

  void Update() override {
    if (names_.empty()) return;
    const int step = frame_ % kFramesPerLevel;
    if (step == 0) ShowLevel(frame_ / kFramesPerLevel % static_cast<int>(names_.size()));
    if (step == 100) ShowFight();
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
    std::vector<std::vector<SceneObject*>> enemyBones;
    std::vector<SceneObject*> playerBones;
    bars_.clear();
    if (SceneObject* player = object->FindChild("Player")) {
      Mannequin m = BuildMannequin(*player, {0.16f, 0.46f, 0.95f, 1}, {0.98f, 0.86f, 0.2f, 1}, +1);
      playerBones = m.bones;
      Label(*player, *m.head, true);
    }
    for (size_t i = 0; i < level->enemies.size(); ++i) {
      SceneObject* enemy = object->FindChild("Enemy_" + std::to_string(i + 1));
      if (!enemy) continue;
      if (i > 0) {
        enemy->SetActive(false);
        enemyBones.emplace_back();
        continue;
      }
      Mannequin m = BuildMannequin(*enemy, {0.92f, 0.2f, 0.22f, 1}, {0.22f, 0.2f, 0.26f, 1}, -1);
      enemyBones.push_back(m.bones);
      Label(*enemy, *m.head, false);
      fightTarget_ = m.bones[1];
    }
    stageRig->StartLevel(data);
    levelHud->StartLevel(data);
    if (drawfight::LevelCamera* camera = stageRig->Camera()) camera->FrameFighters(playerBones, enemyBones);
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
  drawfight::RegisterFrameComponents(context.registry);
  drawfight::RegisterFighterComponents(context.registry);
  drawfight::RegisterStageComponents(context.registry);
  drawfight::RegisterUiGameComponents(context.registry);
  context.scene.CreateObject("StageTour").AddComponent<StageTour>();
}

const app::DeveloperSceneRegistrar kStageTour{
    "stage_tour", "every level's stage, props, light, camera rig and HUD in turn, 120 frames each",
    &BuildStageTour};

}  // namespace
