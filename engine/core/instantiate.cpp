/*
 * Turns a JSON node into a tree of scene objects. Build handles one node: it starts from a nested
 * template or a new object, applies the node's fields and components, then recurses into the
 * children. Each file has its own LoadContext, which collects the root, the root's wanted activity
 * and the references to resolve later. InstantiateJson keeps the root inactive until the tree is
 * built, its references are resolved and it sits under its parent; activation comes last.
 */
#include "engine/core/instantiate.h"

#include "platform/format.h"
#include "platform/log.h"

namespace host {
namespace {

constexpr int kMaxTemplateDepth = 16;

// One builder serves a whole instantiation, so depth counts nested templates across files, while
// error paths start again at the root of each file.
struct Builder {
  const TemplateSource& source;
  int depth = 0;

  void Error(const LoadContext& ctx, const std::string& path, const std::string& what) {
    Log::Error(Format("[Resources.Instantiate] {0}: {1}: {2}", ctx.file, path.empty() ? "/" : path, what));
  }

  // Builds one node (and its subtree) as an inactive-hooked object. The caller
  // activates the finished tree.
  SceneObject* Build(const Json& node, LoadContext& ctx, const std::string& path, SceneObject* parent) {
    if (!node.is_object()) {
      Error(ctx, path, "expected an object");
      return nullptr;
    }
    SceneObject* object = nullptr;
    if (auto it = node.find("template"); it != node.end()) {
      if (!it->is_string()) {
        Error(ctx, path + "/template", "expected a resource path");
      } else {
        // The nested file only reports the activity its root wants. If this node is itself the
        // root of its file, the value is passed outward through ctx.rootActive; otherwise it is
        // applied at once.
        bool innerActive = true;
        object = BuildFromResource(it->get<std::string>(), parent, innerActive);
        if (object && !ctx.root) ctx.rootActive = innerActive;
        else if (object) object->SetActive(innerActive);
        if (!object) Error(ctx, path + "/template", "could not instantiate \"" + it->get<std::string>() + "\"");
      }
    }
    // Reached without a template and also after one failed, so the node's own fields, components
    // and children still load onto a plain object.
    if (!object) {
      std::string name = "GameObject";
      if (auto it = node.find("name"); it != node.end() && it->is_string()) name = it->get<std::string>();
      object = parent ? &parent->CreateChild(name) : &source.scene.CreateObject(name);
      if (!parent) object->SetActive(false);
    }
    // The first object made in a file is its root. It must be recorded before the fields are
    // applied, because the "active" member is treated differently for the root.
    if (!ctx.root) ctx.root = object;
    ApplyObjectFields(*object, node, ctx, path);
    ApplyComponents(*object, node, ctx, path);
    // Children that came with the template already exist here; the listed ones are added to them.
    // A child that is not an object is logged and its siblings still load.
    if (auto it = node.find("children"); it != node.end()) {
      if (!it->is_array()) {
        Error(ctx, path + "/children", "expected a list");
      } else {
        for (size_t i = 0; i < it->size(); ++i)
          Build((*it)[i], ctx, path + "/children/" + std::to_string(i), object);
      }
    }
    return object;
  }

  SceneObject* BuildFromResource(const std::string& resourcePath, SceneObject* parent, bool& rootActive) {
    // This also ends a template that names itself. The starting file is not counted, so 16 nested
    // loads are accepted and the 17th is refused.
    if (depth >= kMaxTemplateDepth) {
      Log::Error(Format("[Resources.Instantiate] templates nest deeper than {0} at \"{1}\"", kMaxTemplateDepth,
                        resourcePath));
      return nullptr;
    }
    const Json* json = source.resources.LoadJson(resourcePath);
    if (!json) return nullptr;
    ++depth;
    LoadContext inner;
    inner.file = resourcePath;
    SceneObject* object = Build(*json, inner, "", parent);
    --depth;
    // The nested file's references are resolved when its own tree is finished, before the outer
    // node applies its fields or adds children.
    for (auto& resolve : inner.resolveRefs) resolve();
    rootActive = inner.rootActive;
    return object;
  }

  // An absent member leaves the object as it is, so a node based on a template changes only the
  // values it names.
  void ApplyObjectFields(SceneObject& object, const Json& node, LoadContext& ctx, const std::string& path) {
    std::string error;
    auto readString = [&](const char* key, auto&& set) {
      if (auto it = node.find(key); it != node.end()) {
        if (it->is_string()) set(it->get<std::string>());
        else Error(ctx, path + "/" + key, "expected a string");
      }
    };
    readString("name", [&](std::string v) { object.SetName(std::move(v)); });
    readString("tag", [&](std::string v) { object.SetTag(std::move(v)); });
    if (auto it = node.find("layer"); it != node.end()) {
      // Only a whole number counts as a layer: 3 is accepted, while 3.0 and 32 are reported.
      if (it->is_number_integer() && it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() < 32) object.SetLayer(it->get<int>());
      else Error(ctx, path + "/layer", "expected a layer number 0..31");
    }
    if (auto it = node.find("position"); it != node.end()) {
      glm::vec3 v;
      if (FieldTraits<glm::vec3>::Read(*it, v, ctx, error)) object.SetLocalPosition(v);
      else Error(ctx, path + "/position", error);
    }
    if (auto it = node.find("rotation"); it != node.end()) {
      glm::quat q;
      if (FieldTraits<glm::quat>::Read(*it, q, ctx, error)) object.SetLocalRotation(q);
      else Error(ctx, path + "/rotation", error);
    }
    if (auto it = node.find("scale"); it != node.end()) {
      glm::vec3 v;
      float uniform = 0.f;
      // A single number scales all three axes, so 2 becomes (2, 2, 2). A number the float reader
      // refuses is reported here and not retried as a vector.
      if (it->is_number() && FieldTraits<float>::Read(*it, uniform, ctx, error)) object.SetLocalScale(glm::vec3(uniform));
      else if (it->is_number()) Error(ctx, path + "/scale", error);
      else if (FieldTraits<glm::vec3>::Read(*it, v, ctx, error)) object.SetLocalScale(v);
      else Error(ctx, path + "/scale", error);
    }
    if (auto it = node.find("active"); it != node.end()) {
      if (!it->is_boolean()) Error(ctx, path + "/active", "expected true or false");
      // A root's activity is applied once its tree is finished.
      else if (&object != ctx.root) object.SetActive(it->get<bool>());
      else ctx.rootActive = it->get<bool>();
    }
  }

  void ApplyComponents(SceneObject& object, const Json& node, LoadContext& ctx, const std::string& path) {
    auto it = node.find("components");
    if (it == node.end()) return;
    if (!it->is_array()) {
      Error(ctx, path + "/components", "expected a list");
      return;
    }
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& c = (*it)[i];
      const std::string cpath = path + "/components/" + std::to_string(i);
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        Error(ctx, cpath, "a component needs a \"type\"");
        continue;
      }
      const std::string type = c["type"].get<std::string>();
      const ComponentRegistry::Kind* kind = source.registry.Find(type);
      if (!kind) {
        Error(ctx, cpath, "unknown component kind \"" + type + "\"");
        continue;
      }
      // A template may override fields of a component its base template has.
      Component* target = nullptr;
      if (c.value("override", false)) {
        // Takes the first component whose type name matches. If the base has none, the entry falls
        // through and is attached as a new component.
        for (size_t k = 0; k < object.ComponentCount() && !target; ++k)
          if (object.ComponentAt(k).TypeName() == type) target = &object.ComponentAt(k);
      }
      if (!target) {
        std::unique_ptr<Component> created = source.registry.Create(type);
        target = &object.Attach(std::move(created), false);
      }
      kind->apply(*target, c, ctx, cpath);
      if (auto e = c.find("enabled"); e != c.end() && e->is_boolean()) target->SetEnabled(e->get<bool>());
    }
  }
};

}  // namespace

SceneObject* InstantiateJson(const TemplateSource& source, const Json& node, std::string_view file,
                             SceneObject* parent) {
  Builder builder{source};
  LoadContext ctx;
  ctx.file = std::string(file);
  // Build as an inactive root so no hook runs before the tree is complete.
  SceneObject* object = builder.Build(node, ctx, "", nullptr);
  if (!object) return nullptr;
  // Components are applied before their object's children are built, so a reference into a child,
  // such as "Body/Wheel", can be resolved only now.
  for (auto& resolve : ctx.resolveRefs) resolve();
  if (parent) object->SetParent(parent, false);
  // The root's own "active" wins over the one from its template: a base that says false stays
  // inactive unless the outer node says true.
  object->SetActive(ctx.rootActive);
  return object;
}

// A missing resource gives nullptr before any object is created.
SceneObject* Instantiate(const TemplateSource& source, std::string_view path, SceneObject* parent) {
  const Json* json = source.resources.LoadJson(path);
  if (!json) return nullptr;
  return InstantiateJson(source, *json, path, parent);
}

}  // namespace host
