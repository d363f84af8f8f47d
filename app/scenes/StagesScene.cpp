// "stages": every level's stage in turn, 90 frames each, seen through the
// level's first camera, with two stand-in fighters on the fighting plane.
// Only the parts the renderer draws are built (meshes, lights, fog); the
// stage's game components are left out. With --screenshot-every 90 it gives
// one picture per level.
#include <cmath>
#include <string>
#include <vector>

#include "app/DeveloperScenes.h"
#include "host/format.h"
#include "host/instantiate.h"
#include "host/scene_render.h"

namespace {

using host::Json;
using host::SceneObject;

constexpr int kFramesPerStage = 90;

// The node with only the components the registry knows (the renderer's),
// recursively; a node made from a template (a prop) gets that template's
// drawn parts inlined, its own fields and parts laid over them.
Json DrawnPartsOf(const Json& node, host::HostContext& context, int depth = 0) {
  const host::ComponentRegistry& registry = context.registry;
  Json out = node;
  if (auto it = node.find("template"); it != node.end() && it->is_string() && depth < 8) {
    const Json* base = context.resources.LoadJson(it->get<std::string>());
    if (base && base->is_object()) {
      Json merged = DrawnPartsOf(*base, context, depth + 1);
      for (auto field = node.begin(); field != node.end(); ++field) {
        if (field.key() == "template") continue;
        if ((field.key() == "components" || field.key() == "children") && merged.contains(field.key()) &&
            field->is_array()) {
          for (const Json& part : *field) merged[field.key()].push_back(part);
        } else {
          merged[field.key()] = *field;
        }
      }
      out = merged;
    }
  }
  if (auto it = out.find("components"); it != out.end() && it->is_array()) {
    Json kept = Json::array();
    for (const Json& c : *it)
      if (c.is_object() && c.contains("type") && c["type"].is_string() && registry.Find(c["type"].get<std::string>()))
        kept.push_back(c);
    *it = kept;
  }
  if (auto it = out.find("children"); it != out.end() && it->is_array()) {
    for (Json& child : *it) child = DrawnPartsOf(child, context, depth);
  }
  return out;
}

const Json* Child(const Json& node, const std::string& name) {
  auto it = node.find("children");
  if (it == node.end() || !it->is_array()) return nullptr;
  for (const Json& c : *it)
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

glm::vec3 Vec3(const Json* node, const char* key, glm::vec3 fallback) {
  if (node == nullptr || !node->contains(key) || !(*node)[key].is_array() || (*node)[key].size() != 3) return fallback;
  const Json& v = (*node)[key];
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

void StandIn(SceneObject& parent, glm::vec3 at, glm::vec4 color) {
  SceneObject& fighter = parent.CreateChild("StandIn");
  fighter.SetPosition(at);
  auto part = [&](const char* mesh, glm::vec3 p, glm::vec3 s, glm::vec4 c) {
    SceneObject& o = fighter.CreateChild(mesh);
    o.SetLocalPosition(p);
    o.SetLocalScale(s);
    auto& r = o.AddComponent<host::MeshRenderer>();
    r.SetPrimitive(mesh);
    r.MaterialInstance().color = c;
  };
  part("Sphere", {0, 1.7f, 0}, glm::vec3(0.32f), {0.95f, 0.8f, 0.65f, 1});
  part("Capsule", {0, 1.2f, 0}, {0.42f, 0.38f, 0.3f}, color);
  part("Capsule", {-0.14f, 0.45f, 0}, {0.16f, 0.45f, 0.16f}, color * 0.75f);
  part("Capsule", {0.14f, 0.45f, 0}, {0.16f, 0.45f, 0.16f}, color * 0.75f);
}

// Builds level `number`'s stage; false when there is no such level.
bool ShowStage(host::HostContext& context, int number) {
  const std::string path = host::Format("Levels/Level_{0}", number < 10 ? "0" + std::to_string(number)
                                                                        : std::to_string(number));
  if (!context.resources.Exists(path)) return false;
  const Json* level = context.resources.LoadJson(path);
  const Json* stage = level ? Child(*level, "Stage") : nullptr;
  if (stage == nullptr) return false;
  SceneObject* root =
      host::InstantiateJson(context.Templates(), DrawnPartsOf(*stage, context), path, nullptr);
  if (root == nullptr) return false;
  root->SetName("Shown Stage");
  const glm::vec3 player = Vec3(Child(*level, "Player"), "position", {-2.5f, 0, 0});
  const glm::vec3 enemy = Vec3(Child(*level, "Enemy_1"), "position", {2.5f, 0, 0});
  StandIn(*root, player, {0.2f, 0.45f, 0.95f, 1});
  StandIn(*root, enemy, {0.9f, 0.25f, 0.2f, 1});

  // The first virtual camera's placement, read the way templates are.
  const Json* rig = Child(*level, "Camera");
  const Json* first = rig ? Child(*rig, "Camera0") : nullptr;
  Json placement = Json::object();
  placement["name"] = "Main Camera";
  placement["position"] = first && first->contains("position") ? (*first)["position"] : Json::array({0, 3.5, 18});
  if (first && first->contains("rotation")) placement["rotation"] = (*first)["rotation"];
  SceneObject* eye = host::InstantiateJson(context.Templates(), placement, path, root);
  if (eye == nullptr) return false;
  auto& camera = eye->AddComponent<host::SceneCamera>();
  camera.fieldOfView = 40.0f;
  // Back off along the view, as the level's group framing does, until both fighters fit across the portrait screen.
  const float aspect = 720.0f / 1280.0f;
  const float halfWidth = 0.5f * std::abs(enemy.x - player.x) + 1.2f;
  const float distance = halfWidth / (std::tan(glm::radians(camera.fieldOfView) * 0.5f) * aspect);
  const glm::vec3 centre = 0.5f * (player + enemy) + glm::vec3(0.0f, 1.2f, 0.0f);
  const glm::vec3 view = -eye->Forward();  // a camera looks along its local -z
  eye->SetPosition(centre - view * distance);
  camera.farClip = 400.0f;
  if (const auto* settings = root->GetComponent<host::RenderSettings>()) camera.backgroundColor = settings->fogColor;
  return true;
}

// Swaps the shown stage every kFramesPerStage frames, from level 1 round to the last.
class StageCycle : public host::Component {
 public:
  void Update() override {
    if (frame_++ % kFramesPerStage != 0) return;
    host::HostContext& context = host::HostContext::Current();
    if (SceneObject* shown = context.scene.Find("Shown Stage")) {
      shown->SetName("Leaving Stage");  // deleted at the end of the frame
      shown->SetActive(false);
      context.scene.Destroy(*shown);
    }
    if (!ShowStage(context, next_)) {
      next_ = 1;
      ShowStage(context, next_);
    }
    ++next_;
  }

 private:
  int frame_ = 0;
  int next_ = 1;
};

void BuildStages(host::HostContext& context) { context.scene.CreateObject("Stages").AddComponent<StageCycle>(); }

const app::DeveloperSceneRegistrar kStages{
    "stages", "every level's stage in turn (90 frames each) through its first camera, with stand-in fighters",
    &BuildStages};

}  // namespace
