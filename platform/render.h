#pragma once
// The renderer: a retained store of meshes and textures, and one call that
// draws a frame described as plain data (cameras, light, fog, draw items and
// 2D overlay quads). Nothing here names a graphics API; the GL implementation
// lives in host/gl and a headless run may have no renderer at all.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/camera.h"
#include "platform/image.h"
#include "platform/mesh.h"
#include "platform/render_handle.h"

namespace host {

/// How a mesh is stored: uploaded once, or replaced every frame (stroke tubes,
/// lines, trails, particles).
enum class MeshUsage : std::uint8_t { Static, Dynamic };

/// Surface look of a draw item. Colours are straight RGBA in 0..1.
struct Material {
  glm::vec4 color{1.0f};      ///< multiplies the texture and vertex colours
  glm::vec3 emission{0.0f};   ///< added after lighting (not fogged away less: fog still applies)
  TextureHandle mainTexture;  ///< none = white
  glm::vec2 textureOffset{0.0f};  ///< added to the uvs after scaling
  glm::vec2 textureScale{1.0f};
  bool lit = true;            ///< false: colour as is, no light or shadow
  bool transparent = false;   ///< alpha blended, drawn after opaque items, far to near, no depth write
  bool doubleSided = false;   ///< draw back faces too
  bool receiveShadows = true;
  bool fogged = true;         ///< false: fog does not apply (sky, effects)
};

/// The one directional light (the sun). Its shadow map covers a box around
/// `shadowCenter`, which the stage keeps on the fight.
struct DirectionalLight {
  bool enabled = true;
  glm::vec3 direction{-0.4f, -1.0f, -0.5f};  ///< the way the light travels (need not be unit)
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  bool shadows = true;
  float shadowStrength = 0.8f;    ///< 0 no darkening .. 1 full shadow
  glm::vec3 shadowCenter{0.0f};   ///< world position the shadow box is centred on
  float shadowRadius = 10.0f;     ///< half size of the shadow box, world units
  int shadowMapSize = 2048;       ///< texels per side
  float shadowBias = 0.002f;      ///< depth bias, fraction of the box depth
  float shadowSoftness = 1.5f;    ///< spread of the 3x3 filter, in texels
};

enum class FogMode : std::uint8_t { None, Linear, Exponential };

/// Distance fog; distance is measured from the camera to the surface.
struct Fog {
  FogMode mode = FogMode::None;
  glm::vec3 color{0.5f};
  float start = 10.0f;    ///< linear: no fog nearer than this, world units
  float end = 60.0f;      ///< linear: full fog from here, world units
  float density = 0.02f;  ///< exponential: fraction kept = exp(-density * distance)
};

/// One mesh to draw with a material.
struct DrawItem {
  MeshHandle mesh;
  Material material;
  glm::mat4 model{1.0f};  ///< model to world
  int layer = 0;          ///< 0..31, matched against each camera's culling mask
  bool castShadows = true;
};

/// A textured 2D quad over the finished 3D picture, in screen pixels of the
/// window's drawable (origin bottom-left, +y up). Drawn in list order.
struct OverlayItem {
  glm::vec2 position{0.0f};  ///< bottom-left corner, pixels
  glm::vec2 size{0.0f};      ///< pixels
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  ///< u0, v0 (bottom-left), u1, v1 (top-right)
  glm::vec4 color{1.0f};     ///< multiplies the texture
  TextureHandle texture;     ///< none = white
  glm::vec4 clip{0.0f, 0.0f, -1.0f, -1.0f};  ///< scissor x, y, width, height, pixels; width < 0: none
  bool triangle = false;     ///< draws the triangle below instead of the rectangle (radial fills, turned quads)
  glm::vec2 points[3] = {};  ///< triangle corners, pixels
  glm::vec2 uvs[3] = {};     ///< triangle uvs
};

/// Everything one frame draws. Cameras draw in list order (the later ones on
/// top), each into its own target; the overlay goes on the screen last.
struct RenderFrame {
  std::vector<Camera> cameras;
  DirectionalLight light;
  glm::vec3 ambient{0.35f, 0.38f, 0.45f};  ///< light from everywhere, added to the sun
  Fog fog;
  std::vector<DrawItem> items;
  std::vector<OverlayItem> overlay;

  void Clear();
};

/// What the last Render call cost.
struct RenderStats {
  int drawCalls = 0;       ///< every draw submitted, shadow and overlay passes included
  int shadowDrawCalls = 0;
  int overlayDrawCalls = 0;
  int itemsDrawn = 0;      ///< items that passed the culling masks, summed over cameras
  int triangles = 0;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  /// Uploads a mesh; an invalid mesh logs an error and gives an invalid handle.
  virtual MeshHandle CreateMesh(const Mesh& mesh, MeshUsage usage = MeshUsage::Static) = 0;
  /// Replaces a mesh's data (any size). False for a stale handle or an invalid mesh.
  virtual bool UpdateMesh(MeshHandle handle, const Mesh& mesh) = 0;
  virtual void DestroyMesh(MeshHandle handle) = 0;

  /// Uploads an RGBA picture as a texture: bilinear, wrapping when `repeat`,
  /// with mipmaps when `mipmaps` (for surfaces seen at a slant or a distance).
  virtual TextureHandle CreateTexture(const Image& image, bool repeat = false, bool mipmaps = true) = 0;
  /// Replaces a texture's pixels (any size). False for a stale handle.
  virtual bool UpdateTexture(TextureHandle handle, const Image& image) = 0;
  /// A colour target with its own depth buffer, usable as a camera target and as a texture.
  virtual TextureHandle CreateRenderTexture(int width, int height) = 0;
  virtual void DestroyTexture(TextureHandle handle) = 0;
  /// Size in pixels; (0, 0) for a stale handle.
  virtual glm::ivec2 TextureSize(TextureHandle handle) const = 0;

  /// Pixel size of the screen target: the resolution the game renders at
  /// (Screen::size), which the finished picture is scaled from to the output.
  virtual glm::ivec2 ScreenSize() const = 0;
  /// Sets the screen target's size (a resize, or a new render resolution).
  virtual void SetScreenSize(glm::ivec2 size) = 0;
  /// Pixel size of what the picture finally fills (the window's drawable);
  /// the screen size unless set.
  virtual glm::ivec2 OutputSize() const { return ScreenSize(); }
  /// Sets the output's size. When it differs from the screen size, frames are
  /// drawn at the screen size and scaled up (or down) to it, filtered.
  virtual void SetOutputSize(glm::ivec2 /*size*/) {}
  /// Bottom-left pixel of the output inside the drawable: a picture of
  /// another shape than the window is placed there, with black bars around.
  virtual glm::ivec2 OutputOrigin() const { return glm::ivec2(0); }
  virtual void SetOutputOrigin(glm::ivec2 /*origin*/) {}
  /// Samples per screen pixel (1 none, 2 or 4 smooth the edges); what the
  /// device allows at most.
  virtual int Multisample() const { return 1; }
  virtual void SetMultisample(int /*samples*/) {}

  /// Draws the frame. Items with stale handles are skipped.
  virtual void Render(const RenderFrame& frame) = 0;
  /// Reads back the output, as the player sees it without the bars around
  /// it (invalid handle), or a render texture; top row first.
  virtual Image ReadPixels(TextureHandle target = {}) = 0;
  virtual RenderStats LastStats() const = 0;
};

}  // namespace host
