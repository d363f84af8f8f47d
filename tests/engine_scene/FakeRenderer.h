/*
 * Stands in for the renderer by handing out numbered handles, counting create, update and destroy
 * calls, and keeping the last copy of what it was given. Each create call stores its mesh or size
 * under the next free index and returns that index in the handle, so a test can go from a handle
 * in a built frame back to the mesh uploaded for it. Nothing is drawn, and pixels and statistics
 * come back empty.
 */
#pragma once
// A renderer that keeps nothing but counts: what the scene side asked for,
// checked without a GL context.
#include <map>

#include "platform/render.h"

namespace testing_support {

class FakeRenderer final : public host::Renderer {
 public:
  int meshesCreated = 0, meshUpdates = 0, meshesDestroyed = 0;
  int texturesCreated = 0, renderTexturesCreated = 0, texturesDestroyed = 0;
  std::map<std::uint32_t, host::Mesh> meshes;  // by handle index
  host::RenderFrame lastFrame;

  host::MeshHandle CreateMesh(const host::Mesh& mesh, host::MeshUsage) override {
    ++meshesCreated;
    meshes[next_] = mesh;
    return {next_++, 1};
  }
  bool UpdateMesh(host::MeshHandle handle, const host::Mesh& mesh) override {
    ++meshUpdates;
    meshes[handle.index] = mesh;
    return true;
  }
  void DestroyMesh(host::MeshHandle handle) override {
    // The comma joins both steps under the one if, so an invalid handle is neither counted nor
    // erased.
    if (handle.Valid()) ++meshesDestroyed, meshes.erase(handle.index);
  }
  host::TextureHandle CreateTexture(const host::Image& image, bool, bool) override {
    ++texturesCreated;
    sizes_[next_] = {image.width, image.height};
    return {next_++, 1};
  }
  bool UpdateTexture(host::TextureHandle handle, const host::Image& image) override {
    sizes_[handle.index] = {image.width, image.height};
    return true;
  }
  host::TextureHandle CreateRenderTexture(int width, int height) override {
    ++renderTexturesCreated;
    sizes_[next_] = {width, height};
    return {next_++, 1};
  }
  void DestroyTexture(host::TextureHandle handle) override {
    if (handle.Valid()) ++texturesDestroyed;
  }
  glm::ivec2 TextureSize(host::TextureHandle handle) const override {
    auto it = sizes_.find(handle.index);
    // An index that was never stored gives a size of 0 x 0.
    return it == sizes_.end() ? glm::ivec2(0) : it->second;
  }
  glm::ivec2 ScreenSize() const override { return screen_; }
  void SetScreenSize(glm::ivec2 size) override { screen_ = size; }
  void Render(const host::RenderFrame& frame) override { lastFrame = frame; }
  host::Image ReadPixels(host::TextureHandle) override { return {}; }
  host::RenderStats LastStats() const override { return {}; }

 private:
  // Meshes and textures share this counter, so no index is handed out twice, and 0 is never handed
  // out.
  std::uint32_t next_ = 1;
  glm::ivec2 screen_{720, 1280};
  std::map<std::uint32_t, glm::ivec2> sizes_;
};

}  // namespace testing_support
