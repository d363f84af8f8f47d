#pragma once
// Materials as the scene sees them: plain data naming their texture by
// resource path, so game code sets colours and swaps materials without a
// renderer. A material resource "Materials/Name" is assets/Materials/Name.json:
//   {"color":[r,g,b,a], "emission":[r,g,b], "texture":"Sprites/x",
//    "textureOffset":[u,v], "textureScale":[u,v], "lit":true,
//    "transparent":false, "doubleSided":false, "receiveShadows":true, "fogged":true}
// Every member is optional. Loaded materials are shared: every renderer that
// names the same path holds the same object, until it takes its own instance.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render_handle.h"
#include "engine/core/resources.h"

namespace host {

struct SceneMaterial {
  std::string name;               ///< the resource path it came from, or a name given by code
  glm::vec4 color{1.0f};          ///< straight RGBA, 0..1; multiplies texture and vertex colours
  glm::vec3 emission{0.0f};       ///< added after lighting
  std::string texture;            ///< sprite resource path ("Sprites/x"), "" = white
  TextureHandle runtimeTexture;   ///< a texture made by code (a render texture); wins over `texture`
  glm::vec2 textureOffset{0.0f};  ///< added to the uvs after scaling
  glm::vec2 textureScale{1.0f};
  bool lit = true;
  bool transparent = false;
  bool doubleSided = false;
  bool receiveShadows = true;
  bool fogged = true;

  /// Reads the members present in `json`; malformed members are logged with `file` and kept.
  void Read(const Json& json, std::string_view file);
};

/// The shared material of a resource path in the current context, loaded once
/// per context. A missing or malformed resource logs an error and gives a
/// white lit material named after the path (the game goes on).
std::shared_ptr<SceneMaterial> LoadSharedMaterial(std::string_view path);

}  // namespace host
