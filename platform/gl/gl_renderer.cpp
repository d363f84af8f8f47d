/*
 * Draws whole frames through OpenGL ES 3.0 and owns the GL objects behind mesh and texture
 * handles. Render is the path of one frame: the shadow map seen from the light, then the cameras
 * in their given order, then the flat overlay, then a copy to the window when the picture was
 * drawn at another size, position or sample count. The passes share the scratch buffer, the
 * statistics and the GL state, so their order matters. Initialize has to succeed before any
 * drawing, and the GL context must be current for every call that reaches GL, destruction
 * included.
 */
#include "platform/gl/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/format.h"
#include "platform/gl/gl_program.h"
#include "platform/gl/gl_shaders.h"
#include "platform/log.h"
#include "platform/slot_pool.h"

namespace host::gl {
namespace {

// One vertex takes 48 bytes. Upload writes the floats in this order and CreateMesh derives the
// attribute offsets 0, 12, 24 and 32 from it, so the two must change together.
constexpr int kVertexFloats = 12;   // position 3, normal 3, uv 2, colour 4
// One vertex takes 32 bytes; Initialize sets the offsets 0, 8 and 16 that match the order in which
// OverlayPass writes.
constexpr int kOverlayFloats = 8;   // position 2, uv 2, colour 4

/// What a mesh handle names.
struct GlMesh {
  // The slot owns these three names: CreateMesh generates them, and DestroyMesh or the renderer's
  // destructor deletes them.
  GLuint vao = 0, vbo = 0, ibo = 0;
  // Zero for a mesh without indices, which the passes skip.
  GLsizei indexCount = 0;
  // For a dynamic mesh these can be larger than what its present contents fill.
  GLsizeiptr vertexBytes = 0, indexBytes = 0;  // buffer capacities
  MeshUsage usage = MeshUsage::Static;
  // In the mesh's own space; CameraPass applies the item's model matrix before measuring a
  // distance.
  glm::vec3 centre{0.0f};  // of the bounds, for sorting transparent items
};

/// What a texture handle names.
struct GlTexture {
  GLuint texture = 0;
  // Chosen at creation. When set, UpdateTexture must fill the whole chain of levels, because the
  // minifying filter reads from it.
  bool mipmaps = false;
  // Nonzero marks a texture a camera can draw into: UpdateTexture refuses such a texture, while
  // ReadPixels and CameraPass insist on one.
  GLuint framebuffer = 0;   // render textures only
  GLuint depthBuffer = 0;
  glm::ivec2 size{0};
};

// Copies an image into GL's row order (bottom row first).
std::vector<std::uint8_t> FlipRows(const Image& image) {
  std::vector<std::uint8_t> out(image.rgba.size());
  const std::size_t row = static_cast<std::size_t>(image.width) * 4;
  // With three rows, row 0 lands in row 2, row 1 stays and row 2 lands in row 0. Flipping twice
  // gives the original, so ReadPixels uses the same function for the way back.
  for (int y = 0; y < image.height; ++y) {
    std::memcpy(out.data() + row * (image.height - 1 - y), image.rgba.data() + row * y, row);
  }
  return out;
}

// Uniform locations of the surface program, looked up once.
struct SurfaceUniforms {
  // Initialize fills this struct from a list in exactly this field order. All fields are GLint, so
  // a swapped pair would still compile and send values to the wrong uniform.
  GLint model, normalMatrix, viewProjection, lightViewProjection, uvTransform;
  GLint texture, shadowMap, color, emission, lit, receiveShadows, fogged;
  GLint toLight, lightColor, ambient, shadows, shadowStrength, shadowBias, shadowStep;
  GLint cameraPosition, fogMode, fogColor, fogParams;
};

// The renderer behind CreateGlRenderer. Setters for size, origin and samples record values without
// touching GL; the next call of ScreenFramebuffer compares them with the existing target and
// rebuilds it when they differ.
class GlRenderer final : public Renderer {
 public:
  // Makes no GL calls. Both sizes start equal, so frames go straight to the window until a setter
  // changes that.
  explicit GlRenderer(glm::ivec2 screenSize) : screenSize_(screenSize), outputSize_(screenSize) {}
  ~GlRenderer() override;

  bool Initialize(const std::filesystem::path& programCache);

  MeshHandle CreateMesh(const Mesh& mesh, MeshUsage usage) override;
  bool UpdateMesh(MeshHandle handle, const Mesh& mesh) override;
  void DestroyMesh(MeshHandle handle) override;
  TextureHandle CreateTexture(const Image& image, bool repeat, bool mipmaps) override;
  bool UpdateTexture(TextureHandle handle, const Image& image) override;
  TextureHandle CreateRenderTexture(int width, int height) override;
  void DestroyTexture(TextureHandle handle) override;
  glm::ivec2 TextureSize(TextureHandle handle) const override;
  glm::ivec2 ScreenSize() const override { return screenSize_; }
  void SetScreenSize(glm::ivec2 size) override { screenSize_ = size; }
  glm::ivec2 OutputSize() const override { return outputSize_; }
  void SetOutputSize(glm::ivec2 size) override { outputSize_ = size; }
  glm::ivec2 OutputOrigin() const override { return outputOrigin_; }
  void SetOutputOrigin(glm::ivec2 origin) override { outputOrigin_ = origin; }
  int Multisample() const override { return samples_; }
  // With a maximum of 4, a request for 8 becomes 4 and a request for 0 becomes 1.
  void SetMultisample(int samples) override { samples_ = std::clamp(samples, 1, maxSamples_); }
  void Render(const RenderFrame& frame) override;
  Image ReadPixels(TextureHandle target) override;
  RenderStats LastStats() const override { return stats_; }

 private:
  GlMesh* FindMesh(MeshHandle handle);
  GlTexture* FindTexture(TextureHandle handle);
  const GlTexture* FindTexture(TextureHandle handle) const;
  void Upload(GlMesh& slot, const Mesh& mesh);
  void EnsureShadowMap(int size);
  glm::mat4 LightViewProjection(const DirectionalLight& light) const;
  void ShadowPass(const RenderFrame& frame, const glm::mat4& lightViewProjection);
  void CameraPass(const RenderFrame& frame, const Camera& camera, const glm::mat4& lightViewProjection);
  void DrawItem(const host::DrawItem& item, GlMesh& mesh);
  void OverlayPass(const std::vector<OverlayItem>& overlay);
  GLuint TextureOrWhite(TextureHandle handle);
  GLuint ScreenFramebuffer();
  bool MakeScreenTarget(int samples);
  void ReleaseScaledTarget();
  void PresentScaled();
  void ClearUnpaintedScreen(const RenderFrame& frame);

  // The resolution that cameras and overlay draw at; outputSize_ is the size the picture takes up
  // in the window.
  glm::ivec2 screenSize_;
  glm::ivec2 outputSize_;
  glm::ivec2 outputOrigin_{0};  // bottom-left of the picture in the drawable (bars around it)
  // Where frames are drawn while they cannot go straight to the output (a
  // lower resolution, or multisampling), and where multisampled ones resolve.
  GLuint drawFramebuffer_ = 0, drawColor_ = 0, drawDepth_ = 0;
  // Nonzero while the draw target is multisampled; PresentScaled takes that as the sign that a
  // resolve is needed.
  GLuint resolveFramebuffer_ = 0, resolveColor_ = 0;
  // Size and sample count the existing target was built with, as opposed to screenSize_ and
  // samples_, which are what is wanted.
  glm::ivec2 targetSize_{0};
  int targetSamples_ = 0;
  int samples_ = 1;
  // Taken from the driver in Initialize and lowered to 1 when a multisampled target turns out not
  // to work.
  int maxSamples_ = 1;
  SlotPool<GlMesh> meshes_;
  SlotPool<GlTexture> textures_;
  GlProgram surface_, shadow_, overlay_;
  SurfaceUniforms su_{};
  GLint shadowModel_ = -1, shadowLightViewProjection_ = -1, overlayScreenSize_ = -1;
  GLuint white_ = 0;
  GLuint shadowTexture_ = 0, shadowFramebuffer_ = 0;
  // Side of the square shadow map in texels; 0 until the first EnsureShadowMap.
  int shadowSize_ = 0;
  GLuint overlayVao_ = 0, overlayVbo_ = 0;
  // Capacity of the overlay's vertex buffer, which grows and does not shrink.
  GLsizeiptr overlayBytes_ = 0;
  // Vertex data on its way to GL, shared by Upload and OverlayPass. The contents count only until
  // the next use; keeping the vector saves an allocation each time.
  std::vector<float> scratch_;
  // Points into the frame's items and is refilled by every camera pass that gets as far as
  // drawing, so the pointers must not be used after Render.
  std::vector<const host::DrawItem*> transparent_;
  RenderStats stats_;
  bool reportedGlError_ = false;
};

// Also runs after a failed Initialize, when some names are still 0; the GL delete functions ignore
// that name.
GlRenderer::~GlRenderer() {
  for (auto& entry : meshes_.slots) {
    if (!entry.alive) continue;
    GlMesh& slot = entry.value;
    glDeleteVertexArrays(1, &slot.vao);
    glDeleteBuffers(1, &slot.vbo);
    glDeleteBuffers(1, &slot.ibo);
  }
  for (auto& entry : textures_.slots) {
    if (!entry.alive) continue;
    GlTexture& slot = entry.value;
    glDeleteTextures(1, &slot.texture);
    if (slot.framebuffer) glDeleteFramebuffers(1, &slot.framebuffer);
    if (slot.depthBuffer) glDeleteRenderbuffers(1, &slot.depthBuffer);
  }
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &shadowTexture_);
  glDeleteFramebuffers(1, &shadowFramebuffer_);
  glDeleteVertexArrays(1, &overlayVao_);
  glDeleteBuffers(1, &overlayVbo_);
  ReleaseScaledTarget();
}

// Resetting the size and sample count along with the names makes the next ScreenFramebuffer build
// a new target when one is needed. Calling it with nothing allocated is harmless, as GL skips the
// name 0.
void GlRenderer::ReleaseScaledTarget() {
  const GLuint framebuffers[2] = {drawFramebuffer_, resolveFramebuffer_};
  const GLuint renderbuffers[3] = {drawColor_, drawDepth_, resolveColor_};
  glDeleteFramebuffers(2, framebuffers);
  glDeleteRenderbuffers(3, renderbuffers);
  drawFramebuffer_ = resolveFramebuffer_ = drawColor_ = drawDepth_ = resolveColor_ = 0;
  targetSize_ = glm::ivec2(0);
  targetSamples_ = 0;
}

namespace {

// A framebuffer of renderbuffers: colour (RGBA8) and, when `depth` is not null, a 24-bit depth buffer.
GLuint MakeTarget(glm::ivec2 size, int samples, GLuint& color, GLuint* depth) {
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  // A sample count of 0 asks for ordinary single-sample storage, so a plain target takes the same
  // path.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_RGBA8, size.x, size.y);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  if (depth) {
    glGenRenderbuffers(1, depth);
    glBindRenderbuffer(GL_RENDERBUFFER, *depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0, GL_DEPTH_COMPONENT24, size.x,
                                     size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, *depth);
  }
  return framebuffer;
}

}  // namespace

// The framebuffer that stands for the screen: the default one when frames go
// straight out (full resolution, one sample, no bars), else a target of the
// screen's size (multisampled when asked) that PresentScaled resolves and
// places. A device that cannot give the samples asked for draws with one.
GLuint GlRenderer::ScreenFramebuffer() {
  // For example, 1280x720 drawn for a 1920x1080 output needs a target; 1920x1080 with one sample
  // and no offset does not.
  if (screenSize_ == outputSize_ && samples_ <= 1 && outputOrigin_ == glm::ivec2(0)) {
    if (drawFramebuffer_) ReleaseScaledTarget();
    return 0;
  }
  // The usual case within a frame: several passes ask for the framebuffer and get the same one
  // until a setting changes.
  if (drawFramebuffer_ && targetSize_ == screenSize_ && targetSamples_ == samples_) return drawFramebuffer_;
  ReleaseScaledTarget();
  if (samples_ > 1 && !MakeScreenTarget(samples_)) {
    Log::Warning(Format("[GlRenderer.ScreenFramebuffer] no target with {0} samples per pixel; drawing with one",
                        samples_));
    // Lowering the maximum as well keeps a later SetMultisample from trying the failed count
    // again.
    samples_ = 1;
    maxSamples_ = 1;
  }
  // Reached both when one sample was asked for and when the attempt above has just fallen back to
  // one.
  if (samples_ <= 1 && !MakeScreenTarget(1)) {
    Log::Error("[GlRenderer.ScreenFramebuffer] no target for the resolution asked for; "
               "drawing straight to the output");
    // The sizes are made equal and the offset removed, so later calls take the direct path at the
    // top instead of failing again.
    screenSize_ = outputSize_;
    outputOrigin_ = glm::ivec2(0);
    return 0;
  }
  targetSize_ = screenSize_;
  targetSamples_ = samples_;
  return drawFramebuffer_;
}

// Builds the screen target with `samples` per pixel (and, multisampled, the
// plain one it resolves into). False, with nothing kept, when the device
// cannot complete it.
bool GlRenderer::MakeScreenTarget(int samples) {
  drawFramebuffer_ = MakeTarget(screenSize_, samples, drawColor_, &drawDepth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (samples > 1) {
    // A multisampled picture is resolved into a plain one first: the window's
    // own format may differ, and multisampled copies need equal formats and sizes.
    resolveFramebuffer_ = MakeTarget(screenSize_, 1, resolveColor_, nullptr);
    // Tests the resolve framebuffer, which the second MakeTarget has left bound; the earlier
    // result has to hold too.
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  while (glGetError() != GL_NO_ERROR) {
    complete = false;  // a sample count the device refuses leaves an error, not only an incomplete target
  }
  // Deletes whatever part was created, so drawFramebuffer_ is 0 again after a failure.
  if (!complete) ReleaseScaledTarget();
  return complete;
}

// Runs after all drawing. Without a separate target the frame is already in the window and there
// is nothing to copy.
void GlRenderer::PresentScaled() {
  if (!drawFramebuffer_) return;
  // The scissor also limits clears and blits, so one left over from a camera would cut the
  // picture.
  glDisable(GL_SCISSOR_TEST);
  GLuint source = drawFramebuffer_;
  if (resolveFramebuffer_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
    // Resolving needs equal source and destination rectangles, hence no scaling in this step; the
    // second blit does that.
    glBlitFramebuffer(0, 0, screenSize_.x, screenSize_.y, 0, 0, screenSize_.x, screenSize_.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    source = resolveFramebuffer_;
    ++stats_.drawCalls;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  if (outputOrigin_ != glm::ivec2(0)) {
    // The bars beside (or above and below) the picture are black.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Equal sizes copy pixel for pixel; any difference is smoothed.
  const GLenum filter = screenSize_ == outputSize_ ? GL_NEAREST : GL_LINEAR;
  // An output of 1920x1080 at origin (240, 0) ends at (2160, 1080), leaving a bar 240 pixels wide
  // on the left.
  const glm::ivec2 end = outputOrigin_ + outputSize_;
  glBlitFramebuffer(0, 0, screenSize_.x, screenSize_.y, outputOrigin_.x, outputOrigin_.y, end.x, end.y,
                    GL_COLOR_BUFFER_BIT, filter);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ++stats_.drawCalls;
}

// Builds the three programs, looks up their uniforms and creates the objects every frame needs. It
// stops at the first program that fails, and any GL error pending at the end counts as failure
// too.
bool GlRenderer::Initialize(const std::filesystem::path& programCache) {
  const GlProgramCache cache(programCache);
  if (!surface_.Build("surface", kSurfaceVertex, kSurfaceFragment, &cache) ||
      !shadow_.Build("shadow", kShadowVertex, kShadowFragment, &cache) ||
      !overlay_.Build("overlay", kOverlayVertex, kOverlayFragment, &cache)) {
    return false;
  }
  auto u = [this](const char* name) { return surface_.Uniform(name); };
  // The order must follow the fields of SurfaceUniforms. A name the linked program lacks gives -1,
  // and GL ignores values sent there.
  su_ = {u("uModel"), u("uNormalMatrix"), u("uViewProjection"), u("uLightViewProjection"), u("uUvTransform"),
         u("uTexture"), u("uShadowMap"), u("uColor"), u("uEmission"), u("uLit"), u("uReceiveShadows"),
         u("uFogged"), u("uToLight"), u("uLightColor"), u("uAmbient"), u("uShadows"), u("uShadowStrength"),
         u("uShadowBias"), u("uShadowStep"), u("uCameraPosition"), u("uFogMode"), u("uFogColor"),
         u("uFogParams")};
  shadowModel_ = shadow_.Uniform("uModel");
  shadowLightViewProjection_ = shadow_.Uniform("uLightViewProjection");
  overlayScreenSize_ = overlay_.Uniform("uScreenSize");
  // glUniform acts on the program in use. The value stays with the program, so the overlay's
  // sampler is set once here and not per frame.
  glUseProgram(overlay_.Id());
  glUniform1i(overlay_.Uniform("uTexture"), 0);

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps; without this the single-level texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // The shadow sampler must always see a depth texture, even with shadows off.
  EnsureShadowMap(1);

  glGenVertexArrays(1, &overlayVao_);
  glGenBuffers(1, &overlayVbo_);
  // The attribute layout set below is recorded in this vertex array, so OverlayPass only has to
  // bind it.
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  const GLsizei stride = kOverlayFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  maxSamples_ = std::max(1, static_cast<int>(maxSamples));
  return glGetError() == GL_NO_ERROR;
}

GlMesh* GlRenderer::FindMesh(MeshHandle handle) { return meshes_.Get(handle); }

GlTexture* GlRenderer::FindTexture(TextureHandle handle) { return textures_.Get(handle); }

const GlTexture* GlRenderer::FindTexture(TextureHandle handle) const { return textures_.Get(handle); }

// Interleaves the mesh's streams into scratch_, finds the centre of its bounds and fills the
// slot's buffers. The mesh must have passed Valid, because the streams are indexed here without
// further checks; a failure therefore has to be caught by the callers.
void GlRenderer::Upload(GlMesh& slot, const Mesh& mesh) {
  const std::size_t n = mesh.positions.size();
  scratch_.resize(n * kVertexFloats);
  glm::vec3 lo(0.0f), hi(0.0f);
  // Starting from the first vertex rather than the origin keeps a mesh far from the origin from
  // getting bounds that reach back to it. An empty mesh gets the centre (0, 0, 0).
  if (n > 0) lo = hi = mesh.positions[0];
  for (std::size_t i = 0; i < n; ++i) {
    float* v = scratch_.data() + i * kVertexFloats;
    const glm::vec3 p = mesh.positions[i];
    // Missing streams are replaced by an upward normal, zero texture coordinates and white, so
    // every mesh has the same vertex layout.
    const glm::vec3 normal = mesh.normals.empty() ? glm::vec3(0, 1, 0) : mesh.normals[i];
    const glm::vec2 uv = mesh.uvs.empty() ? glm::vec2(0.0f) : mesh.uvs[i];
    const glm::vec4 color = mesh.colors.empty() ? glm::vec4(1.0f) : mesh.colors[i];
    const float values[kVertexFloats] = {p.x, p.y, p.z, normal.x, normal.y, normal.z, uv.x, uv.y,
                                         color.r, color.g, color.b, color.a};
    std::memcpy(v, values, sizeof values);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  slot.centre = (lo + hi) * 0.5f;
  const GLenum hint = slot.usage == MeshUsage::Dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  const GLsizeiptr vertexBytes = static_cast<GLsizeiptr>(scratch_.size() * sizeof(float));
  const GLsizeiptr indexBytes = static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t));
  // The index buffer binding is part of the vertex array, so the mesh's own array has to be bound
  // before its index buffer is.
  glBindVertexArray(slot.vao);
  glBindBuffer(GL_ARRAY_BUFFER, slot.vbo);
  // Dynamic meshes keep their buffers and only grow them, so a stroke redrawn
  // every frame does not reallocate every frame.
  if (vertexBytes > slot.vertexBytes || slot.usage == MeshUsage::Static) {
    glBufferData(GL_ARRAY_BUFFER, vertexBytes, scratch_.data(), hint);
    slot.vertexBytes = vertexBytes;
  } else if (vertexBytes > 0) {
    // A dynamic mesh that shrinks from 100 vertices (4800 bytes) to 40 overwrites the first 1920
    // bytes and leaves the rest; the new indices and count keep the old tail from being drawn.
    glBufferSubData(GL_ARRAY_BUFFER, 0, vertexBytes, scratch_.data());
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.ibo);
  if (indexBytes > slot.indexBytes || slot.usage == MeshUsage::Static) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBytes, mesh.indices.data(), hint);
    slot.indexBytes = indexBytes;
  } else if (indexBytes > 0) {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, indexBytes, mesh.indices.data());
  }
  // The indices are 32-bit, matching GL_UNSIGNED_INT in the draw calls.
  slot.indexCount = static_cast<GLsizei>(mesh.indices.size());
  glBindVertexArray(0);
}

// An invalid mesh gives an empty handle before any slot or GL object is taken.
MeshHandle GlRenderer::CreateMesh(const Mesh& mesh, MeshUsage usage) {
  if (!mesh.Valid()) {
    Log::Error("[GlRenderer.CreateMesh] mesh streams disagree or an index is out of range");
    return {};
  }
  const std::uint32_t index = meshes_.Allocate();
  GlMesh& slot = meshes_.slots[index].value;
  // Set before Upload, which picks the buffer hint and the growth rule from it.
  slot.usage = usage;
  // No storage exists yet, so zero capacity makes the first Upload of a dynamic mesh allocate.
  slot.vertexBytes = slot.indexBytes = 0;
  glGenVertexArrays(1, &slot.vao);
  glGenBuffers(1, &slot.vbo);
  glGenBuffers(1, &slot.ibo);
  glBindVertexArray(slot.vao);
  glBindBuffer(GL_ARRAY_BUFFER, slot.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.ibo);
  const GLsizei stride = kVertexFloats * sizeof(float);
  const GLint sizes[4] = {3, 3, 2, 4};
  std::size_t offset = 0;
  for (GLuint a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    // The steps are 12, 12, 8 and 16 bytes, which add up to the stride of 48.
    offset += sizes[a] * sizeof(float);
  }
  glBindVertexArray(0);
  Upload(slot, mesh);
  return meshes_.HandleOf<MeshHandle>(index);
}

// The handle stays valid and keeps naming the same mesh. A rejected mesh leaves the previous
// contents in place.
bool GlRenderer::UpdateMesh(MeshHandle handle, const Mesh& mesh) {
  GlMesh* slot = FindMesh(handle);
  if (slot == nullptr) return false;
  if (!mesh.Valid()) {
    Log::Error("[GlRenderer.UpdateMesh] mesh streams disagree or an index is out of range");
    return false;
  }
  Upload(*slot, mesh);
  return true;
}

// A stale handle is ignored, so destroying a mesh twice does nothing the second time.
void GlRenderer::DestroyMesh(MeshHandle handle) {
  GlMesh* slot = FindMesh(handle);
  if (slot == nullptr) return;
  glDeleteVertexArrays(1, &slot->vao);
  glDeleteBuffers(1, &slot->vbo);
  glDeleteBuffers(1, &slot->ibo);
  meshes_.Free(handle.index);
}

TextureHandle GlRenderer::CreateTexture(const Image& image, bool repeat, bool mipmaps) {
  // The width is widened to size_t before multiplying, so a large image does not overflow int.
  if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    Log::Error("[GlRenderer.CreateTexture] empty or inconsistent image");
    return {};
  }
  const std::uint32_t index = textures_.Allocate();
  GlTexture& slot = textures_.slots[index].value;
  slot.mipmaps = mipmaps;
  glGenTextures(1, &slot.texture);
  glBindTexture(GL_TEXTURE_2D, slot.texture);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // UpdateTexture finds its slot through a handle, so the handle is made before the pixels are
  // sent.
  const TextureHandle handle = textures_.HandleOf<TextureHandle>(index);
  UpdateTexture(handle, image);
  return handle;
}

// Replaces the pixels and may change the size; the handle stays the same. Unlike CreateTexture it
// does not log a bad image, so the caller has to look at the result.
bool GlRenderer::UpdateTexture(TextureHandle handle, const Image& image) {
  GlTexture* slot = FindTexture(handle);
  if (slot == nullptr || slot->framebuffer != 0) return false;
  if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) return false;
  glBindTexture(GL_TEXTURE_2D, slot->texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Read before the slot takes the new size. With an unchanged size the storage of each level is
  // overwritten instead of allocated again.
  const bool sameSize = slot->size == glm::ivec2(image.width, image.height);
  slot->size = {image.width, image.height};
  // The smaller levels are made here rather than by glGenerateMipmap: a
  // driver that draws in software builds a program for that blit the first
  // time, which cost more than the whole box filter of every sprite.
  Image half;
  const Image* level = &image;
  for (GLint mip = 0;; ++mip) {
    // Each level is halved from the unflipped image and flipped only for the upload, so the flip
    // does not build up from level to level.
    const std::vector<std::uint8_t> rows = FlipRows(*level);
    if (sameSize) {
      glTexSubImage2D(GL_TEXTURE_2D, mip, 0, 0, level->width, level->height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    } else {
      glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA8, level->width, level->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   rows.data());
    }
    // Without mipmaps one pass is enough; otherwise the chain has to run down to 1x1, or GL would
    // treat the texture as incomplete.
    if (!slot->mipmaps || (level->width == 1 && level->height == 1)) break;
    // The argument may be half itself; the new image is finished before it is assigned over the
    // old one.
    half = HalfSize(*level);
    level = &half;
  }
  return true;
}

// Creates a colour texture that can be sampled like any other, together with the depth buffer and
// framebuffer that make it a camera target. Its size is fixed from here on, as UpdateTexture
// refuses it.
TextureHandle GlRenderer::CreateRenderTexture(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error(Format("[GlRenderer.CreateRenderTexture] bad size {0}x{1}", width, height));
    return {};
  }
  const std::uint32_t index = textures_.Allocate();
  GlTexture& slot = textures_.slots[index].value;
  slot.size = {width, height};
  glGenTextures(1, &slot.texture);
  glBindTexture(GL_TEXTURE_2D, slot.texture);
  // Passing no pixels reserves storage with undefined contents until a camera clears or draws it.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glGenRenderbuffers(1, &slot.depthBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, slot.depthBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &slot.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, slot.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot.texture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, slot.depthBuffer);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const TextureHandle handle = textures_.HandleOf<TextureHandle>(index);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error(Format("[GlRenderer.CreateRenderTexture] framebuffer incomplete ({0})", static_cast<int>(status)));
    // The slot and the GL objects already exist, so they are released through the ordinary path.
    DestroyTexture(handle);
    return {};
  }
  return handle;
}

void GlRenderer::DestroyTexture(TextureHandle handle) {
  GlTexture* slot = FindTexture(handle);
  if (slot == nullptr) return;
  glDeleteTextures(1, &slot->texture);
  if (slot->framebuffer) glDeleteFramebuffers(1, &slot->framebuffer);
  if (slot->depthBuffer) glDeleteRenderbuffers(1, &slot->depthBuffer);
  textures_.Free(handle.index);
}

glm::ivec2 GlRenderer::TextureSize(TextureHandle handle) const {
  const GlTexture* slot = FindTexture(handle);
  return slot ? slot->size : glm::ivec2(0);
}

// An empty or stale handle gives the white pixel, so untextured items go through the same shader
// as textured ones.
GLuint GlRenderer::TextureOrWhite(TextureHandle handle) {
  GlTexture* slot = FindTexture(handle);
  return slot ? slot->texture : white_;
}

// Keeps the texture and framebuffer names and replaces the storage when the size changes. Sizes
// are limited to 1 to 4096, so a request for 8192 gives 4096.
void GlRenderer::EnsureShadowMap(int size) {
  size = std::clamp(size, 1, 4096);
  if (size == shadowSize_) return;
  if (shadowTexture_ == 0) {
    glGenTextures(1, &shadowTexture_);
    glGenFramebuffers(1, &shadowFramebuffer_);
  }
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling then returns the result of comparing depths instead of the depth itself, and linear
  // filtering can blend neighbouring results into a softer edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  const GLenum none = GL_NONE;
  // The framebuffer has no colour attachment, so colour writes and reads are turned off.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  shadowSize_ = size;
}

// An orthographic box around the shadow centre, seen along the light. The
// centre is snapped to whole shadow texels so that shadows do not shimmer
// while the stage's focus moves.
glm::mat4 GlRenderer::LightViewProjection(const DirectionalLight& light) const {
  // A direction of zero length cannot be normalised; straight down stands in for it.
  glm::vec3 dir = glm::dot(light.direction, light.direction) > 1e-12f ? glm::normalize(light.direction)
                                                                      : glm::vec3(0, -1, 0);
  // A light close to vertical would run along the usual up vector and leave lookAt without a
  // sideways axis, so +z is used instead.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const float r = std::max(light.shadowRadius, 0.01f);
  glm::mat4 view = glm::lookAtRH(glm::vec3(0.0f), dir, up);
  glm::vec3 centre = glm::vec3(view * glm::vec4(light.shadowCenter, 1.0f));
  // World size of one texel. With a radius of 8 and a map of 1024 it is 16 / 1024 = 0.015625, and
  // a centre at x = 0.04 snaps down to 2 texels, 0.03125. It uses the real map size, so the map
  // must be resized before this is called.
  const float texel = 2.0f * r / static_cast<float>(std::max(shadowSize_, 1));
  centre.x = std::floor(centre.x / texel) * texel;
  centre.y = std::floor(centre.y / texel) * texel;
  // The light looks along -z, so depth is the negated z. With a centre at z = -5 and r = 8 the box
  // runs from -11 to 21, which is 2r to either side; a negative near plane is fine in an
  // orthographic projection.
  const glm::mat4 projection = glm::orthoRH_NO(centre.x - r, centre.x + r, centre.y - r, centre.y + r,
                                               -centre.z - 2.0f * r, -centre.z + 2.0f * r);
  return projection * view;
}

// Draws the depth of every opaque caster into the shadow map. Layers and cameras play no part, so
// an item hidden from a camera can still throw a shadow into its view.
void GlRenderer::ShadowPass(const RenderFrame& frame, const glm::mat4& lightViewProjection) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDisable(GL_SCISSOR_TEST);
  // glClear obeys the depth mask, so writing has to be on before the clear.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // thin shapes (planes, quads) cast shadows from either side
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths slightly away from the light, so that a lit surface does not shadow
  // itself.
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(shadow_.Id());
  glUniformMatrix4fv(shadowLightViewProjection_, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  for (const host::DrawItem& item : frame.items) {
    if (!item.castShadows || item.material.transparent) continue;
    GlMesh* mesh = FindMesh(item.mesh);
    // A destroyed mesh may still be named by an item; such an item is skipped.
    if (mesh == nullptr || mesh->indexCount == 0) continue;
    glUniformMatrix4fv(shadowModel_, 1, GL_FALSE, glm::value_ptr(item.model));
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.shadowDrawCalls;
    ++stats_.drawCalls;
  }
  // Left on, the offset would shift the depths of the camera passes as well.
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws one item with the surface program. CameraPass must have set that program and the values
// shared by the whole view; depth and blend state are the caller's business too.
void GlRenderer::DrawItem(const host::DrawItem& item, GlMesh& mesh) {
  const Material& m = item.material;
  glUniformMatrix4fv(su_.model, 1, GL_FALSE, glm::value_ptr(item.model));
  // Keeps normals upright on surfaces that are scaled unevenly. With x scaled by 2, the normal (1,
  // 1, 0) becomes (0.5, 1, 0), still at right angles to the stretched edge (2, -1, 0).
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
  glUniformMatrix3fv(su_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4f(su_.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
  glUniform4fv(su_.color, 1, glm::value_ptr(m.color));
  glUniform3fv(su_.emission, 1, glm::value_ptr(m.emission));
  glUniform1i(su_.lit, m.lit ? 1 : 0);
  glUniform1i(su_.receiveShadows, m.receiveShadows ? 1 : 0);
  glUniform1i(su_.fogged, m.fogged ? 1 : 0);
  // CameraPass leaves unit 1 active for the shadow map, so unit 0 has to be selected before the
  // item's texture is bound.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, TextureOrWhite(m.mainTexture));
  // Set for every item in both directions, because the previous item may have left the other
  // setting.
  if (m.doubleSided) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
  }
  glBindVertexArray(mesh.vao);
  glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  ++stats_.itemsDrawn;
  stats_.triangles += mesh.indexCount / 3;
}

// Draws one camera's view into its render texture or the screen: clear, shared uniforms, opaque
// items in frame order, then transparent ones sorted by distance. The shadow map and its matrix
// must already belong to this frame.
void GlRenderer::CameraPass(const RenderFrame& frame, const Camera& camera, const glm::mat4& lightViewProjection) {
  glm::ivec2 targetSize = screenSize_;
  GLuint framebuffer = ScreenFramebuffer();
  if (camera.target.Valid()) {
    GlTexture* target = FindTexture(camera.target);
    if (target == nullptr || target->framebuffer == 0) return;  // a stale or plain texture: nothing to draw into
    framebuffer = target->framebuffer;
    targetSize = target->size;
  }
  const glm::vec4 rect = PixelRect(camera, targetSize);
  const GLint x = static_cast<GLint>(std::lround(rect.x)), y = static_cast<GLint>(std::lround(rect.y));
  const GLsizei w = static_cast<GLsizei>(std::lround(rect.z)), h = static_cast<GLsizei>(std::lround(rect.w));
  // A viewport that rounds to nothing is skipped, which also keeps the aspect ratio below from
  // dividing by zero.
  if (w <= 0 || h <= 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(x, y, w, h);
  // The scissor keeps a camera's clear inside its own viewport.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  // The depth clear below needs depth writing on.
  glDepthMask(GL_TRUE);
  if (camera.clearFlags == ClearFlags::Color) {
    glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearFlags == ClearFlags::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  // The aspect comes from the viewport and not from the target: half the width of 1280x720 is
  // 640x720, an aspect of about 0.89.
  const glm::mat4 viewProjection = ProjectionMatrix(camera, static_cast<float>(w) / static_cast<float>(h)) *
                                   ViewMatrix(camera);
  const DirectionalLight& light = frame.light;
  glUseProgram(surface_.Id());
  glUniform1i(su_.texture, 0);
  glUniform1i(su_.shadowMap, 1);
  // The shadow map stays on unit 1 for the whole view while DrawItem changes the texture on unit
  // 0.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glUniformMatrix4fv(su_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(su_.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  glm::vec3 toLight = -light.direction;
  // The shader gets the direction towards the light. A zero direction becomes straight up, the
  // same fallback as in LightViewProjection seen from the other end.
  toLight = glm::dot(toLight, toLight) > 1e-12f ? glm::normalize(toLight) : glm::vec3(0, 1, 0);
  // A disabled light is sent as black, which leaves the ambient term in place.
  const glm::vec3 lightColor = light.enabled ? light.color * light.intensity : glm::vec3(0.0f);
  glUniform3fv(su_.toLight, 1, glm::value_ptr(toLight));
  glUniform3fv(su_.lightColor, 1, glm::value_ptr(lightColor));
  glUniform3fv(su_.ambient, 1, glm::value_ptr(frame.ambient));
  glUniform1i(su_.shadows, light.enabled && light.shadows ? 1 : 0);
  glUniform1f(su_.shadowStrength, std::clamp(light.shadowStrength, 0.0f, 1.0f));
  glUniform1f(su_.shadowBias, light.shadowBias);
  // Converts a softness in texels to texture coordinates: 2 texels of a 1024 map are about
  // 0.00195.
  const float step = light.shadowSoftness / static_cast<float>(std::max(shadowSize_, 1));
  glUniform2f(su_.shadowStep, step, step);
  glUniform3fv(su_.cameraPosition, 1, glm::value_ptr(camera.position));
  // The enum's number goes to the shader as it is, so the shader's cases depend on the order of
  // its values.
  glUniform1i(su_.fogMode, static_cast<int>(frame.fog.mode));
  glUniform3fv(su_.fogColor, 1, glm::value_ptr(frame.fog.color));
  glUniform3f(su_.fogParams, frame.fog.start, frame.fog.end, frame.fog.density);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  transparent_.clear();
  for (const host::DrawItem& item : frame.items) {
    if (!camera.SeesLayer(item.layer)) continue;
    GlMesh* mesh = FindMesh(item.mesh);
    if (mesh == nullptr || mesh->indexCount == 0) continue;
    if (item.material.transparent) {
      // Held back until the opaque items have filled the depth buffer, so that solid things in
      // front can hide them.
      transparent_.push_back(&item);
      continue;
    }
    DrawItem(item, *mesh);
  }
  if (transparent_.empty()) return;
  // Far to near by the distance of each mesh's centre, so blended layers stack correctly.
  auto distance = [&](const host::DrawItem* item) {
    // The mesh was found in the loop above and nothing is destroyed in between, so the lookup
    // cannot come back empty.
    const glm::vec3 centre = glm::vec3(item->model * glm::vec4(FindMesh(item->mesh)->centre, 1.0f));
    const glm::vec3 d = centre - camera.position;
    // The squared distance sorts the same way as the distance and saves a square root.
    return glm::dot(d, d);
  };
  // The stable sort keeps items at equal distance in frame order, so they do not swap places from
  // frame to frame.
  std::stable_sort(transparent_.begin(), transparent_.end(),
                   [&](const host::DrawItem* a, const host::DrawItem* b) { return distance(a) > distance(b); });
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent items are tested against depth but do not write it, so one does not cut out
  // another that overlaps it.
  glDepthMask(GL_FALSE);
  for (const host::DrawItem* item : transparent_) DrawItem(*item, *FindMesh(item->mesh));
  // Turned back on because later clears and opaque drawing depend on it.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Draws the flat items over the finished camera views, in list order and in screen pixels. The
// vertices of the whole list go to GL in one upload, then runs of matching items are drawn from
// it.
void GlRenderer::OverlayPass(const std::vector<OverlayItem>& overlay) {
  if (overlay.empty()) return;
  // Room for six vertices per item, the most one can need. A quad and a triangle reserve 12 and
  // write 9, so the real count is taken from the write position further down.
  scratch_.resize(overlay.size() * 6 * kOverlayFloats);
  float* out = scratch_.data();
  auto put = [&out](float x, float y, float u, float v, const glm::vec4& c) {
    const float vertex[kOverlayFloats] = {x, y, u, v, c.r, c.g, c.b, c.a};
    std::memcpy(out, vertex, sizeof vertex);
    out += kOverlayFloats;
  };
  for (const OverlayItem& item : overlay) {
    const glm::vec4 c = item.color;
    if (item.triangle) {
      for (int k = 0; k < 3; ++k) put(item.points[k].x, item.points[k].y, item.uvs[k].x, item.uvs[k].y, c);
      continue;
    }
    const glm::vec2 p0 = item.position, p1 = item.position + item.size;
    const glm::vec4 uv = item.uvRect;
    // Two triangles that share the diagonal from p0 to p1. Position (10, 20) with size (100, 50)
    // covers (10, 20) to (110, 70), and uvRect holds the texture coordinates of those same two
    // corners.
    const float corners[6][4] = {{p0.x, p0.y, uv.x, uv.y}, {p1.x, p0.y, uv.z, uv.y}, {p1.x, p1.y, uv.z, uv.w},
                                 {p0.x, p0.y, uv.x, uv.y}, {p1.x, p1.y, uv.z, uv.w}, {p0.x, p1.y, uv.x, uv.w}};
    for (const auto& corner : corners) put(corner[0], corner[1], corner[2], corner[3], c);
  }
  const std::size_t vertexCount = static_cast<std::size_t>(out - scratch_.data()) / kOverlayFloats;
  glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer());
  glViewport(0, 0, screenSize_.x, screenSize_.y);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(overlay_.Id());
  glUniform2f(overlayScreenSize_, static_cast<float>(screenSize_.x), static_cast<float>(screenSize_.y));
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(vertexCount * kOverlayFloats * sizeof(float));
  // The buffer grows to the largest overlay so far; smaller ones overwrite its beginning.
  if (bytes > overlayBytes_) {
    glBufferData(GL_ARRAY_BUFFER, bytes, scratch_.data(), GL_DYNAMIC_DRAW);
    overlayBytes_ = bytes;
  } else {
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, scratch_.data());
  }
  glActiveTexture(GL_TEXTURE0);
  // One draw per run of items that share a texture and a clip (a label's glyphs share the atlas).
  auto verticesOf = [](const OverlayItem& item) -> GLsizei { return item.triangle ? 3 : 6; };
  std::size_t start = 0;
  GLint first = 0;
  while (start < overlay.size()) {
    const OverlayItem& head = overlay[start];
    std::size_t end = start;
    GLsizei count = 0;
    // Only neighbours are joined, since regrouping would change what covers what. Textures A, A,
    // B, A with one clip give three draws. The head always matches itself, so each round moves on
    // by at least one item.
    while (end < overlay.size() && overlay[end].texture == head.texture && overlay[end].clip == head.clip) {
      count += verticesOf(overlay[end]);
      ++end;
    }
    // A negative width means no clipping; a width of zero is a real clip that hides the run.
    if (head.clip.z >= 0.0f) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(std::floor(head.clip.x)), static_cast<GLint>(std::floor(head.clip.y)),
                static_cast<GLsizei>(std::max(0.0f, std::ceil(head.clip.z))),
                static_cast<GLsizei>(std::max(0.0f, std::ceil(head.clip.w))));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, TextureOrWhite(head.texture));
    glDrawArrays(GL_TRIANGLES, first, count);
    ++stats_.overlayDrawCalls;
    ++stats_.drawCalls;
    // Counted in vertices, not items: after a run of two quads and a triangle the next one starts
    // 15 further on.
    first += count;
    start = end;
  }
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

// A screen that no camera clears first (none at all, or the first one keeps
// what was there) starts black, not with whatever the last frame left.
void GlRenderer::ClearUnpaintedScreen(const RenderFrame& frame) {
  for (const Camera& camera : frame.cameras) {
    if (camera.target.Valid()) continue;
    // A full-viewport colour clear paints every pixel itself, so a clear here would be wasted.
    if (camera.clearFlags == ClearFlags::Color && camera.viewport == glm::vec4(0, 0, 1, 1)) return;
    // Later cameras do not matter, because the first one on the screen already draws over what is
    // there.
    break;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, ScreenFramebuffer());
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, screenSize_.x, screenSize_.y);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws one frame from start to finish; the statistics start at zero here and describe this frame
// afterwards.
void GlRenderer::Render(const RenderFrame& frame) {
  stats_ = {};
  const DirectionalLight& light = frame.light;
  const bool shadows = light.enabled && light.shadows;
  // Has to come before LightViewProjection, which snaps to the texels of the map's current size.
  if (shadows) EnsureShadowMap(light.shadowMapSize);
  // Computed even without shadows, because every camera pass sends it to the shader.
  const glm::mat4 lightViewProjection = LightViewProjection(light);
  if (shadows) ShadowPass(frame, lightViewProjection);
  ClearUnpaintedScreen(frame);
  for (const Camera& camera : frame.cameras) CameraPass(frame, camera, lightViewProjection);
  OverlayPass(frame.overlay);
  // Comes last, so the overlay is part of the picture that is resolved and scaled.
  PresentScaled();
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR && !reportedGlError_) {
    reportedGlError_ = true;  // once: a broken state would otherwise flood the log every frame
    Log::Error(Format("[GlRenderer.Render] GL error {0}", static_cast<int>(error)));
  }
}

// Reads a render texture, or for an empty handle the picture as it stands in the window, without
// the bars around it. A stale handle or a plain texture gives an empty image.
Image GlRenderer::ReadPixels(TextureHandle target) {
  glm::ivec2 size = outputSize_;
  glm::ivec2 origin = outputOrigin_;
  GLuint framebuffer = 0;
  if (target.Valid()) {
    GlTexture* slot = FindTexture(target);
    if (slot == nullptr || slot->framebuffer == 0) return {};
    framebuffer = slot->framebuffer;
    size = slot->size;
    // A render texture has no bars, so reading starts at its corner.
    origin = glm::ivec2(0);
  }
  Image bottomUp;
  bottomUp.width = size.x;
  bottomUp.height = size.y;
  bottomUp.rgba.resize(static_cast<std::size_t>(size.x) * size.y * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(origin.x, origin.y, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.rgba.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  Image image = bottomUp;
  // GL delivers the bottom row first; the flip restores the order Image uses.
  image.rgba = FlipRows(bottomUp);
  return image;
}

}  // namespace

// Needs a current GL context. The result is null when Initialize fails, and the half-built
// renderer is destroyed on the way out, so the caller must check before drawing.
std::unique_ptr<Renderer> CreateGlRenderer(glm::ivec2 screenSize, const std::filesystem::path& programCache) {
  auto renderer = std::make_unique<GlRenderer>(screenSize);
  if (!renderer->Initialize(programCache)) {
    Log::Error("[GlRenderer.Create] the GLES 3.0 programs did not build; no rendering");
    return nullptr;
  }
  return renderer;
}

}  // namespace host::gl
