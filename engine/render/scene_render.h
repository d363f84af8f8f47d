#pragma once
// Drawing the scene: the render components, their registration, and the
// scene renderer that turns the active scene into a host::RenderFrame each
// frame. Game code links the components without any graphics library; only
// the program (and render tests) give the scene renderer a real Renderer.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/context.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "platform/render.h"
#include "engine/render/render_settings.h"
#include "engine/render/scene_camera.h"

namespace host {

/// Registers "MeshRenderer", "Camera", "Light", "RenderSettings",
/// "LineRenderer", "TrailRenderer" and "ParticleSystem".
void RegisterRenderComponents(ComponentRegistry& registry);

/// Keeps the scene's meshes and textures uploaded to a renderer and builds
/// each frame's description from the active scene. Reads the scene only.
class SceneRenderer {
 public:
  /// Both must outlive the scene renderer.
  SceneRenderer(HostContext& context, Renderer& renderer);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Fills `frame` (cleared first) with the cameras in depth order, the light,
  /// ambient and fog, and one draw item per visible renderer (objects active,
  /// components enabled; the layer is the object's).
  void BuildFrame(RenderFrame& frame);
  /// Builds, lets every overlay pass add its items (the interface), and renders.
  void RenderScene();

  /// Called by RenderScene after the 3D part is built, in order.
  std::vector<std::function<void(RenderFrame&)>> overlayPasses;

  /// The texture of a sprite resource path ("Sprites/x"), loaded once;
  /// invalid (logged once) when the file is missing or damaged.
  TextureHandle SpriteTexture(const std::string& path);
  Renderer& GetRenderer() { return renderer_; }
  const RenderFrame& LastFrame() const { return frame_; }

 private:
  struct DynamicMesh {
    Ref<Component> owner;
    MeshHandle handle;
    std::uint64_t version = ~std::uint64_t{0};
    bool usedThisFrame = false;
  };
  struct CameraTarget {
    Ref<Component> owner;
    TextureHandle texture;
    glm::ivec2 size{0};
  };

  MeshHandle PrimitiveHandle(const std::string& name);
  DynamicMesh& DynamicFor(Component& owner);
  void UploadDynamic(DynamicMesh& slot, const Mesh& mesh);
  Material ToMaterial(const SceneMaterial& material);
  TextureHandle ParticleDot();
  void CollectCameras(RenderFrame& frame);
  void AddMeshRenderer(MeshRenderer& renderer, RenderFrame& frame);
  void AddLine(LineRenderer& line, RenderFrame& frame, glm::vec3 eye);
  void AddTrail(TrailRenderer& trail, RenderFrame& frame, glm::vec3 eye);
  void AddParticles(ParticleSystem& particles, RenderFrame& frame, const Camera& view);
  void ReleaseUnused();

  HostContext& context_;
  Renderer& renderer_;
  RenderFrame frame_;
  std::map<std::string, MeshHandle> primitives_;
  std::map<std::string, TextureHandle> sprites_;
  std::map<const Component*, DynamicMesh> dynamic_;
  std::map<const Component*, CameraTarget> targets_;
  TextureHandle particleDot_;
  Mesh scratch_;
};

}  // namespace host
