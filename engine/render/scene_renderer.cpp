/*
 * Turns the active scene into a RenderFrame and hands it to the renderer. BuildFrame gathers
 * cameras, then light, ambient and fog, then walks the object tree and adds draw items;
 * RenderScene lets the overlay passes extend that frame before rendering it. Primitives and
 * sprites are uploaded once and kept until destruction, while meshes that change belong to a
 * component and are dropped when a frame does not use them. Lines, trails and particles share
 * scratch_, so each must upload its mesh before the next one is built.
 */
#include "engine/render/scene_render.h"

#include <algorithm>
#include <cmath>

#include "platform/format.h"
#include "platform/log.h"
#include "engine/render/screen.h"

namespace host {
namespace {

// Visits every object active in the hierarchy, depth first in scene order.
template <typename Fn>
void ForEachActive(SceneObject& object, Fn&& fn) {
  // Returning here cuts off the whole subtree, so testing the object's own flag is enough: its
  // ancestors have already passed.
  if (!object.ActiveSelf() || object.IsDestroyed()) return;
  fn(object);
  for (size_t i = 0; i < object.ChildCount(); ++i) ForEachActive(object.Child(i), fn);
}

// A soft round dot: white, alpha falling off towards the rim.
Image SoftDot(int size) {
  // The colour stays white even where alpha is 0, so texture filtering at the rim does not blend
  // in a dark edge.
  Image image = Image::Filled(size, size, 255, 255, 255, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Maps pixel centres to -1..1 symmetrically: with size 32, x = 0 gives -0.96875 and x = 31
      // gives 0.96875.
      const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      const float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
      // The factor 1.6 makes a solid core: alpha is full while a is at least 0.625, within 37.5%
      // of the radius, and about 204 at half the radius.
      image.Pixel(x, y)[3] = static_cast<std::uint8_t>(255.0f * std::min(1.0f, a * 1.6f));
    }
  }
  return image;
}

}  // namespace

SceneRenderer::SceneRenderer(HostContext& context, Renderer& renderer) : context_(context), renderer_(renderer) {}

// Calls into the renderer for what this object created, which is why the renderer must outlive it.
SceneRenderer::~SceneRenderer() {
  for (auto& [name, handle] : primitives_) renderer_.DestroyMesh(handle);
  for (auto& [owner, slot] : dynamic_) renderer_.DestroyMesh(slot.handle);
  for (auto& [path, texture] : sprites_)
    if (texture.Valid()) renderer_.DestroyTexture(texture);
  for (auto& [owner, target] : targets_) renderer_.DestroyTexture(target.texture);
  if (particleDot_.Valid()) renderer_.DestroyTexture(particleDot_);
}

MeshHandle SceneRenderer::PrimitiveHandle(const std::string& name) {
  if (auto it = primitives_.find(name); it != primitives_.end()) return it->second;
  const Mesh* mesh = UnitPrimitive(name);
  const MeshHandle handle = mesh ? renderer_.CreateMesh(*mesh, MeshUsage::Static) : MeshHandle{};
  // An unknown name is stored with an invalid handle, so it is looked up once and AddMeshRenderer
  // then skips it.
  primitives_[name] = handle;
  return handle;
}

SceneRenderer::DynamicMesh& SceneRenderer::DynamicFor(Component& owner) {
  DynamicMesh& slot = dynamic_[&owner];
  // A new component at the address of a deleted one must not inherit its mesh.
  if (slot.owner.Get() != &owner) {
    slot.owner = &owner;
    // The handle is kept so its mesh can be refilled, while the all-ones version differs from any
    // smaller version number and so forces an upload.
    slot.version = ~std::uint64_t{0};
  }
  // Without this mark ReleaseUnused would destroy the mesh at the end of the frame that draws it.
  slot.usedThisFrame = true;
  return slot;
}

void SceneRenderer::UploadDynamic(DynamicMesh& slot, const Mesh& mesh) {
  if (!slot.handle.Valid()) {
    slot.handle = renderer_.CreateMesh(mesh, MeshUsage::Dynamic);
  } else {
    renderer_.UpdateMesh(slot.handle, mesh);
  }
}

TextureHandle SceneRenderer::SpriteTexture(const std::string& path) {
  if (path.empty()) return {};
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  TextureHandle texture;
  if (auto file = context_.resources.ResolveFile(path, {".png"})) {
    Image image = LoadPng(file->string());
    if (!image.Empty()) texture = renderer_.CreateTexture(image, true, true);
  } else {
    Log::Error(Format("[SceneRenderer.SpriteTexture] no sprite '{0}'", path));
  }
  sprites_[path] = texture;  // remembered even when missing: logged once
  return texture;
}

TextureHandle SceneRenderer::ParticleDot() {
  if (!particleDot_.Valid()) particleDot_ = renderer_.CreateTexture(SoftDot(32), false, true);
  return particleDot_;
}

Material SceneRenderer::ToMaterial(const SceneMaterial& m) {
  Material out;
  out.color = m.color;
  out.emission = m.emission;
  // When a runtime texture is set, the sprite named by the material is not even loaded.
  out.mainTexture = m.runtimeTexture.Valid() ? m.runtimeTexture : SpriteTexture(m.texture);
  out.textureOffset = m.textureOffset;
  out.textureScale = m.textureScale;
  out.lit = m.lit;
  out.transparent = m.transparent;
  out.doubleSided = m.doubleSided;
  out.receiveShadows = m.receiveShadows;
  out.fogged = m.fogged;
  return out;
}

void SceneRenderer::CollectCameras(RenderFrame& frame) {
  std::vector<SceneCamera*> cameras;
  for (size_t i = 0; i < context_.scene.RootCount(); ++i) {
    ForEachActive(context_.scene.Root(i), [&](SceneObject& o) {
      for (SceneCamera* c : o.GetComponents<SceneCamera>())
        if (c->Enabled()) cameras.push_back(c);
    });
  }
  // The sort must be stable so that cameras of equal depth keep scene order: depths 1, 0, 0 draw
  // as second, third, first.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const SceneCamera* a, const SceneCamera* b) { return a->depth < b->depth; });
  for (SceneCamera* camera : cameras) {
    if (camera->DrawsToTexture()) {
      CameraTarget& target = targets_[camera];
      const glm::ivec2 size = camera->TargetSize();
      // The texture is remade when another camera now lives at this address, when the requested
      // size changed, or when there is none yet. The old one is destroyed first, as the assignment
      // below overwrites its handle.
      if (target.owner.Get() != camera || target.size != size || !target.texture.Valid()) {
        if (target.texture.Valid()) renderer_.DestroyTexture(target.texture);
        target = {camera, renderer_.CreateRenderTexture(size.x, size.y), size};
      }
      // Must come before Description below, which copies the handle into the frame's camera.
      camera->SetTargetTexture(target.texture);
    }
    frame.cameras.push_back(camera->Description());
  }
}

void SceneRenderer::AddMeshRenderer(MeshRenderer& r, RenderFrame& frame) {
  MeshHandle handle;
  if (const Mesh* runtime = r.RuntimeMesh()) {
    // Leaving before DynamicFor keeps the slot unmarked, so a mesh that became empty is released
    // this frame.
    if (runtime->indices.empty()) return;
    DynamicMesh& slot = DynamicFor(r);
    // Runtime meshes are uploaded only when their version changed, unlike lines, trails and
    // particles, which are rebuilt for the view each frame.
    if (slot.version != r.MeshVersion()) {
      UploadDynamic(slot, *runtime);
      slot.version = r.MeshVersion();
    }
    handle = slot.handle;
  } else {
    handle = PrimitiveHandle(r.mesh);
  }
  if (!handle.Valid()) return;
  const SceneMaterial* material = r.SharedMaterial().get();
  static const SceneMaterial kWhite;
  frame.items.push_back({handle, ToMaterial(material ? *material : kWhite), r.Object().LocalToWorld(),
                         r.Object().Layer(), r.castShadows});
}

void SceneRenderer::AddLine(LineRenderer& line, RenderFrame& frame, glm::vec3 eye) {
  BuildLineMesh(line.WorldPositions(), line.Style(), eye, scratch_);
  if (scratch_.indices.empty()) return;
  DynamicMesh& slot = DynamicFor(line);
  UploadDynamic(slot, scratch_);
  // The points are already in world space, so the matrix is identity; the object's own matrix
  // would apply its placement twice.
  frame.items.push_back({slot.handle, ToMaterial(*line.SharedMaterial()), glm::mat4(1.0f), line.Object().Layer(),
                         false});
}

void SceneRenderer::AddTrail(TrailRenderer& trail, RenderFrame& frame, glm::vec3 eye) {
  trail.Points().BuildMesh(trail.Now(), eye, scratch_);
  if (scratch_.indices.empty()) return;
  DynamicMesh& slot = DynamicFor(trail);
  UploadDynamic(slot, scratch_);
  frame.items.push_back({slot.handle, ToMaterial(*trail.SharedMaterial()), glm::mat4(1.0f),
                         trail.Object().Layer(), false});
}

void SceneRenderer::AddParticles(ParticleSystem& particles, RenderFrame& frame, const Camera& view) {
  if (particles.AliveCount() == 0) return;
  // Rotating the x and y axes by the view gives the camera's right and up, so the quads built on
  // them face it.
  particles.Emitter().BuildMesh(view.rotation * glm::vec3(1, 0, 0), view.rotation * glm::vec3(0, 1, 0), scratch_);
  if (scratch_.indices.empty()) return;
  DynamicMesh& slot = DynamicFor(particles);
  UploadDynamic(slot, scratch_);
  Material m;
  m.lit = false;
  m.transparent = true;
  m.doubleSided = true;
  m.fogged = false;
  m.receiveShadows = false;
  m.emission = particles.emission;
  m.mainTexture = particles.texture.empty() ? ParticleDot() : SpriteTexture(particles.texture);
  frame.items.push_back({slot.handle, m, glm::mat4(1.0f), particles.Object().Layer(), false});
}

void SceneRenderer::ReleaseUnused() {
  for (auto it = dynamic_.begin(); it != dynamic_.end();) {
    if (!it->second.usedThisFrame) {
      renderer_.DestroyMesh(it->second.handle);
      it = dynamic_.erase(it);
    } else {
      // Clearing the mark makes each survivor earn its place again in the next frame.
      it->second.usedThisFrame = false;
      ++it;
    }
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    // Unlike meshes, render textures stay while their camera exists, so one that is switched off
    // and on again finds its texture.
    if (!it->second.owner) {
      renderer_.DestroyTexture(it->second.texture);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
}

void SceneRenderer::BuildFrame(RenderFrame& frame) {
  frame.Clear();
  // Light, ambient and fog go back to their defaults so that a scene without such components does
  // not show the previous frame's values.
  frame.light = {};
  frame.ambient = RenderFrame{}.ambient;
  frame.fog = {};
  CollectCameras(frame);
  if (SceneLight* light = SceneLight::Active()) {
    frame.light = light->Description();
  } else {
    frame.light.enabled = false;
  }
  if (RenderSettings* settings = RenderSettings::Active()) {
    frame.ambient = settings->ambient;
    frame.fog = settings->FogDescription();
  }
  // Strips and sparks face the main camera (the one the player looks through).
  Camera view;
  if (SceneCamera* main = SceneCamera::Main()) {
    view = main->Description();
  } else if (!frame.cameras.empty()) {
    // Main finds nothing when the active cameras all draw to textures and none is tagged; the
    // camera drawn last then stands in. With no camera at all, the default view is used.
    view = frame.cameras.back();
  }
  for (size_t i = 0; i < context_.scene.RootCount(); ++i) {
    ForEachActive(context_.scene.Root(i), [&](SceneObject& o) {
      for (size_t c = 0; c < o.ComponentCount(); ++c) {
        Component& component = o.ComponentAt(c);
        if (!component.Enabled()) continue;
        // A component goes to the first builder whose type matches; other kinds of component add
        // nothing.
        if (auto* mesh = dynamic_cast<MeshRenderer*>(&component)) {
          AddMeshRenderer(*mesh, frame);
        } else if (auto* line = dynamic_cast<LineRenderer*>(&component)) {
          AddLine(*line, frame, view.position);
        } else if (auto* trail = dynamic_cast<TrailRenderer*>(&component)) {
          AddTrail(*trail, frame, view.position);
        } else if (auto* particles = dynamic_cast<ParticleSystem*>(&component)) {
          AddParticles(*particles, frame, view);
        }
      }
    });
  }
  // Has to follow the walk, which sets the marks; run earlier, it would destroy meshes this
  // frame's items refer to.
  ReleaseUnused();
}

void SceneRenderer::RenderScene() {
  // Building into the member keeps the frame, with the overlay items, available through LastFrame.
  BuildFrame(frame_);
  for (auto& pass : overlayPasses) pass(frame_);
  renderer_.Render(frame_);
}

}  // namespace host
