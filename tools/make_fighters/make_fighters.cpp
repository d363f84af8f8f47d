// make_fighters [assets folder]: builds every fighter model from the skeleton
// description fighter_models.json beside this file. For each family and side
// it lays out the rigged puppet (bones, bodies, colliders, joints, meshes),
// runs the authoring steps ActiveRagdoll::CreateRagdoll and SetComponent on
// it, and writes the prepared pair of bodies as the model template
// "Players/Player_<Family>" or "Enemies/Enemy_<Family>", with its materials
// under "Materials/Fighters/", and the knocked-out material
// "Players/Player_Killed".
#include <cfloat>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "records/LayerData.h"
#include "engine/anim/animator_component.h"
#include "engine/physics/collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/core/context.h"
#include "engine/anim/humanoid.h"
#include "engine/core/instantiate.h"
#include "platform/log.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/scene_render.h"
#include "ragdoll/ActiveRagdoll.h"
#include "tools/make_fighters/PuppetLayout.h"

namespace {

using drawfight::ActiveRagdoll;
using drawfight::ActiveRagdollJoint;
using host::Json;
using host::SceneObject;

Json Vec(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }
Json Quat(const glm::quat& q) { return Json::array({q.x, q.y, q.z, q.w}); }

// A null object gives an empty string, so an unset reference is still written as text.
std::string PathOf(const SceneObject* object, const SceneObject& root) {
  return object ? object->PathFrom(&root) : std::string();
}

/// The source node of `path` in the laid-out puppet, or null.
const Json* SourceNode(const Json& node, const std::string& path) {
  // An empty path means the node itself; this also ends the recursion.
  if (path.empty()) return &node;
  // Takes one name off the front per call: "Ragdoll/Hips" looks for the child "Ragdoll" and then
  // searches that for "Hips". Without a slash the whole path is the last name.
  const size_t slash = path.find('/');
  const std::string head = path.substr(0, slash);
  const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  if (!node.contains("children")) return nullptr;
  // The first child with the name is followed and there is no way back, so siblings need distinct
  // names.
  for (const Json& child : node["children"])
    if (child.value("name", "") == head) return SourceNode(child, rest);
  return nullptr;
}

/// The components the authoring steps added, as template entries.
void WriteAddedComponents(const SceneObject& object, const SceneObject& root, Json& components) {
  // The laid-out entry knew only the ragdoll body. This one records what CreateRagdoll and
  // SetComponent filled in, with references turned into paths from the model root. Clearing the
  // array also drops whatever else was laid out on this object.
  if (const auto* ragdoll = object.GetComponent<ActiveRagdoll>()) {
    Json joints = Json::array();
    // Null joints are skipped, so positions in the written list can differ from those in
    // ragdollJoints.
    for (const auto& j : ragdoll->ragdollJoints)
      if (j) joints.push_back(PathOf(&j->Object(), root));
    components = Json::array();  // replaces the laid-out entry
    components.push_back({{"type", "ActiveRagdoll"},
                          {"_ragdollBody", PathOf(ragdoll->_ragdollBody.Get(), root)},
                          {"_virtualBody", PathOf(ragdoll->_virtualBody.Get(), root)},
                          {"humanoid", PathOf(ragdoll->humanoid ? &ragdoll->humanoid->Object() : nullptr, root)},
                          {"humanoidRigidbody",
                           PathOf(ragdoll->humanoidRigidbody ? &ragdoll->humanoidRigidbody->Object() : nullptr, root)},
                          {"ragdollJoints", joints}});
  }
  // Appended after the laid-out components, which stay in place. The bone is stored as a number,
  // so the templates must be built again if that numbering changes.
  if (const auto* j = object.GetComponent<ActiveRagdollJoint>()) {
    components.push_back({{"type", "ActiveRagdollJoint"},
                          {"joint", PathOf(j->joint ? &j->joint->Object() : nullptr, root)},
                          {"targetTransform", PathOf(j->targetTransform.Get(), root)},
                          {"rigidbody", PathOf(j->rigidbody ? &j->rigidbody->Object() : nullptr, root)},
                          {"collider", PathOf(j->collider ? &j->collider->Object() : nullptr, root)},
                          {"targetBone", static_cast<int>(j->targetBone)}});
  }
}

/// Components of an object the authoring steps made (the virtual body).
Json WriteNewComponents(const SceneObject& object, const SceneObject& root) {
  // Carries over these three component types only; if authoring starts adding another type to a
  // new object, it needs its own branch here.
  Json components = Json::array();
  if (const auto* body = object.GetComponent<host::Rigidbody>())
    components.push_back({{"type", "Rigidbody"}, {"mass", body->mass}, {"useGravity", body->useGravity},
                          {"isKinematic", body->isKinematic}});
  if (const auto* capsule = object.GetComponent<host::CapsuleCollider>())
    components.push_back({{"type", "CapsuleCollider"}, {"center", Vec(capsule->center)},
                          {"radius", capsule->radius}, {"height", capsule->height},
                          {"direction", capsule->direction}});
  if (const auto* animator = object.GetComponent<host::AnimatorComponent>())
    components.push_back({{"type", "Animator"}, {"controller", animator->controller},
                          {"avatar", PathOf(animator->avatar ? &animator->avatar->Object() : nullptr, root)},
                          {"alwaysAnimate", animator->alwaysAnimate}});
  return components;
}

// Writes the live object tree back as a template. Names, layers and transforms come from the
// objects, but components that the layout already had are copied from the layout, so a value that
// authoring changes on one of them does not reach the file.
Json WriteTree(const SceneObject& object, const SceneObject& root, const Json& layout) {
  const std::string path = PathOf(&object, root);
  const Json* source = SourceNode(layout, path);
  Json node;
  node["name"] = object.Name();
  node["layer"] = object.Layer();
  // Transform values equal to the defaults are left out to keep the template short.
  if (object.LocalPosition() != glm::vec3(0.f)) node["position"] = Vec(object.LocalPosition());
  if (object.LocalRotation() != glm::quat(1, 0, 0, 0)) node["rotation"] = Quat(object.LocalRotation());
  if (object.LocalScale() != glm::vec3(1.f)) node["scale"] = Vec(object.LocalScale());
  Json components = source && source->contains("components") ? (*source)["components"] : Json::array();
  // No source node means that authoring created the object, so its components are read from the
  // live ones instead.
  if (!source) components = WriteNewComponents(object, root);
  // Runs last because it appends to, or for the model root replaces, the list gathered above.
  WriteAddedComponents(object, root, components);
  if (!components.empty()) node["components"] = components;
  Json children = Json::array();
  // Root and layout are passed down unchanged, so paths at any depth are still measured from the
  // model root.
  for (size_t i = 0; i < object.ChildCount(); ++i) children.push_back(WriteTree(object.Child(i), root, layout));
  if (!children.empty()) node["children"] = children;
  return node;
}

// Creates the missing folders first, since opening a stream does not. The result is added to the
// count of written files.
bool WriteJson(const std::filesystem::path& file, const Json& json) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file);
  out << json.dump(1) << "\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path assets = argc > 1 ? argv[1] : DRAWFIGHT_ASSETS_DIR;
  std::ifstream in(FIGHTER_DESCRIPTION);
  if (!in) {
    std::fprintf(stderr, "make_fighters: cannot read %s\n", FIGHTER_DESCRIPTION);
    return 1;
  }
  // With exceptions turned off, a syntax error gives a discarded value, which is tested next.
  const Json description = Json::parse(in, nullptr, false);
  if (description.is_discarded()) {
    std::fprintf(stderr, "make_fighters: %s is not JSON\n", FIGHTER_DESCRIPTION);
    return 1;
  }

  host::HostContext::Options options;
  options.assetsRoot = assets;
  host::ScopedHostContext context(options);
  // Templates name their components by type, so the types have to be registered before the first
  // model is instantiated.
  host::RegisterPhysicsComponents(context->registry);
  host::RegisterAnimationComponents(context->registry);
  drawfight::RegisterRagdollComponents(context->registry);
  host::RegisterRenderComponents(context->registry);
  int errors = 0;
  // Counts errors logged from here on by any part of the engine. They do not stop the run but
  // decide the exit code at the end.
  host::Log::AddListener([&errors](const host::LogMessage& m) { errors += m.level == host::LogLevel::Error; });

  int written = 0;
  for (const auto& [family, look] : description["families"].items()) {
    for (const char* side : {"Player", "Enemy"}) {
      const bool player = std::string(side) == "Player";
      const std::string name = std::string(side) + "_" + family;
      tools::PuppetLayout layout = tools::LayOutPuppet(description, family, side, name);
      // The keys are resource paths without an extension, so it is added here. A successful write
      // adds one to the count.
      for (const auto& [file, material] : layout.materials)
        written += WriteJson(assets / (file + ".json"), material);

      SceneObject* model = host::InstantiateJson(context->Templates(), layout.root, name, nullptr);
      auto* ragdoll = model ? model->GetComponent<ActiveRagdoll>() : nullptr;
      // One model that cannot be built ends the whole run; files already written for earlier
      // models stay on disk.
      if (!ragdoll) {
        std::fprintf(stderr, "make_fighters: %s did not build\n", name.c_str());
        return 1;
      }
      // The two bodies get separate layers, chosen by side. CreateRagdoll comes first, then
      // SetComponent, and only after both is the tree complete enough to write.
      ragdoll->CreateRagdoll(player ? drawfight::LayerData::playerPuppet : drawfight::LayerData::enemyPuppet,
                             player ? drawfight::LayerData::playerHumanoid : drawfight::LayerData::enemyHumanoid);
      ragdoll->SetComponent();
      // The model is both the object to write and the root of its paths. The layout is still
      // needed, as it holds the original component entries.
      const Json prepared = WriteTree(*model, *model, layout.root);
      const std::string folder = player ? "Players/" : "Enemies/";
      written += WriteJson(assets / (folder + name + ".json"), prepared);
      // Removes the finished model at once, so the next one is built in a scene without it.
      context->scene.DestroyImmediate(*model);
    }
  }
  // Shared by all families and sides, so it is written once, after the loop.
  written += WriteJson(assets / "Players/Player_Killed.json",
                       Json{{"color", {0.32, 0.32, 0.36, 1.0}}, {"emission", {0.0, 0.0, 0.0}}, {"fogged", false}});
  std::printf("make_fighters: wrote %d files under %s\n", written, assets.string().c_str());
  return errors > 0 ? 1 : 0;
}
