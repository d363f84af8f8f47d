#pragma once
// Instantiating templates: a JSON tree of objects with their components.
//
//   { "name": "Car", "tag": "Untagged", "layer": 0, "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "Car", "speed": 4, "wheel": "Body/Wheel" } ],
//     "children": [ { "name": "Body", ... } ],
//     "template": "Props/CarBase" }      // optional: start from another template
//
// Every member is optional. A malformed member is logged with the file and its
// JSON path and skipped; the rest of the tree still loads.
#include <string_view>

#include "engine/core/component_registry.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"

namespace host {

/// Everything instantiation needs.
struct TemplateSource {
  Scene& scene;
  Resources& resources;
  const ComponentRegistry& registry;
};

/// Creates the tree of the template resource at `path` as a child of `parent`
/// (nullptr: a root), keeping the template's local placement. Component hooks
/// (Awake, OnEnable) run once the whole tree exists and its references are set.
/// Returns nullptr when the resource is missing or not a template (logged).
SceneObject* Instantiate(const TemplateSource& source, std::string_view path, SceneObject* parent);

/// The same from an already parsed node; `file` names it in error messages.
SceneObject* InstantiateJson(const TemplateSource& source, const Json& node, std::string_view file,
                             SceneObject* parent);

}  // namespace host
