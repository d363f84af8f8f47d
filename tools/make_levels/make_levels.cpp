// Builds the level catalogue: every level template, the stage props they
// use, and the catalogue "LevelLists/Default" that plays them in order.
//
//   make_levels [assets folder]   (default: the repository's assets/)
//
// A level template holds the "Level" root with its player, its opponents in
// fighting order, the stage and the camera rig (one framing camera per
// opponent, then the clear camera).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "CompactJson.h"
#include "LevelPlan.h"
#include "Props.h"
#include "Stages.h"
#include "platform/image.h"

namespace {

using levels::Json;

// One camera per opponent, each from a slightly different side, then the
// clear camera closer on the winner. The fight cameras frame the two fighters
// as phone fighting games do: across nearly the whole width, so that at
// fighting range (the moment of a hit) a fighter stands about a third of the
// screen's height, in the middle band between the top bar and the bottom
// panel.
Json CameraRig(int enemies, const levels::StageBuild& stage, const std::string& sunPath) {
  Json rig = levels::Node("Camera");
  Json cameras = Json::array(), groups = Json::array();
  auto addCamera = [&](const std::string& name, glm::vec3 euler, double framingSize, double softZone,
                       float minDistance) {
    Json cam = levels::Node(name, stage.cameraTarget + glm::vec3(0, 2.5f, 18));
    levels::Rotate(cam, euler);
    const std::string path = "Camera/" + name;
    // The camera may lag behind a fast move (a back jump, a knock-back) by
    // the soft zone sideways and the soft distance in depth; both together
    // stay inside the margin the framing size leaves, so the fighters never
    // reach the edge of the screen: (size + softZone) / (1 - softDistance) < 1.
    Json framing = {{"mode", 0},           {"groupFramingSize", framingSize}, {"screenX", 0.5},
                    {"screenY", 0.47},     {"deadZoneWidth", 0.03},           {"deadZoneHeight", 0.03},
                    {"softZoneWidth", softZone}, {"softZoneHeight", softZone}, {"softDistance", 0.05},
                    {"damping", {0.45, 0.45, 0.6}}, {"minimumDistance", minDistance}, {"maximumDistance", 40}};
    levels::AddComponent(cam, {{"type", "CameraTargetGroup"}, {"members", Json::array()}});
    levels::AddComponent(cam, {{"type", "VirtualCamera"}, {"priority", 10}, {"fieldOfView", 40},
                               {"nearClip", 0.3}, {"farClip", 400}, {"follow", path}, {"framing", framing}});
    if (!cameras.empty()) cam["active"] = false;
    levels::AddChild(rig, std::move(cam));
    cameras.push_back(path);
    groups.push_back(path);
  };
  for (int i = 0; i < enemies; ++i) {
    const float yaw = (i % 2 == 0 ? -1.0f : 1.0f) * (4.0f + 3.0f * (i / 2));
    // (0.85 + 0.05) / 0.95 < 1. Not nearer than 7 units: a fighter then
    // stands at most about a third of the screen's height, and in a clinch
    // the view neither fills with two torsos nor loses a knocked-back one.
    addCamera("Camera" + std::to_string(i), {-8.0f - 2.0f * (i % 2), yaw, 0}, 0.85, 0.05, 7.0f);
  }
  addCamera("ClearCamera", {-5.0f, 16.0f, 0}, 0.55, 0.06, 5.0f);
  levels::AddComponent(rig, {{"type", "LevelCamera"},
                             {"impulseSource", "Camera"},
                             {"virtualCameras", cameras},
                             {"targetGroups", groups},
                             {"lights", Json::array({sunPath})}});
  levels::AddComponent(rig, {{"type", "CameraImpulseSource"}, {"amplitude", 0.12}, {"frequency", 14},
                             {"attack", 0.02}, {"sustain", 0.08}, {"decay", 0.3},
                             {"direction", {1.0, 1.0, 0.3}}, {"useUnscaledTime", true}});
  return rig;
}

Json LevelTemplate(const levels::LevelPlan& plan) {
  const bool indoors = plan.stage == levels::StageKind::Dojo;
  levels::StageBuild stage = levels::BuildStage(plan.stage, levels::PaletteFor(plan.time, indoors), plan.layout);
  Json level = levels::Node(plan.TemplateName());
  Json enemies = Json::array();
  Json children = Json::array();
  children.push_back(stage.node);
  Json player = levels::Node("Player", {stage.playerX, 0, 0});
  levels::AddComponent(player, {{"type", "Player"}});
  children.push_back(player);
  for (int i = 0; i < plan.enemies; ++i) {
    const std::string name = "Enemy_" + std::to_string(i + 1);
    const float x = stage.enemyXs[static_cast<size_t>(i) % stage.enemyXs.size()];
    Json enemy = levels::Node(name, {x, 0, 0});
    const bool last = i + 1 == plan.enemies;
    const float hp = plan.enemyHp + (last && plan.enemies > 1 ? levels::kLastEnemyBonusHp : 0.0f);
    levels::AddComponent(enemy, {{"type", "Enemy"}, {"_maxHp", hp}, {"_randomSpawn", plan.randomSpawn && i > 0}});
    children.push_back(enemy);
    enemies.push_back(name);
  }
  children.push_back(CameraRig(plan.enemies, stage, "Stage/Sun"));
  level["components"] = Json::array({{{"type", "Level"},
                                      {"player", "Player"},
                                      {"enemies", enemies},
                                      {"stage", "Stage"},
                                      {"camera", "Camera"}}});
  level["children"] = children;
  return level;
}

bool Write(const std::filesystem::path& file, const Json& json) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file);
  out << levels::CompactText(json) << "\n";
  if (!out) std::fprintf(stderr, "make_levels: cannot write %s\n", file.string().c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path assets = argc > 1 ? argv[1] : DRAWFIGHT_ASSETS_DIR;
  bool ok = true;
  for (const levels::Asset& a : levels::PropAssets()) ok &= Write(assets / a.path, a.json);

  host::Image stripes;
  std::vector<unsigned char> rgba = levels::StripesPicture(stripes.width, stripes.height);
  stripes.rgba.assign(rgba.begin(), rgba.end());
  std::filesystem::create_directories(assets / "Sprites");
  ok &= host::SavePng((assets / "Sprites/Stripes.png").string(), stripes);

  Json names = Json::array();
  for (const levels::LevelPlan& plan : levels::CataloguePlan()) {
    ok &= Write(assets / "Levels" / (plan.TemplateName() + ".json"), LevelTemplate(plan));
    names.push_back(plan.TemplateName());
    std::printf("%s  %-8s %-7s layout %d  enemies %d  hp %.0f%s\n", plan.TemplateName().c_str(),
                levels::StageName(plan.stage), levels::TimeName(plan.time), plan.layout, plan.enemies, plan.enemyHp,
                plan.randomSpawn ? "  random spawns" : "");
  }
  ok &= Write(assets / "LevelLists/Default.json", Json{{"names", names}});
  return ok ? 0 : 1;
}
