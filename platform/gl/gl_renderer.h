#pragma once
// The renderer on OpenGL ES 3.0. Needs a current GLES 3.0 context (the
// window's, or an offscreen one) for its whole life.
#include <filesystem>
#include <memory>

#include "platform/render.h"

namespace host::gl {

/// Builds the renderer for the current context whose screen target is
/// `screenSize` pixels. Null (with a logged error) when the shaders do not
/// build, which means the context is unusable. With `programCache` (a
/// folder), the linked programs are kept there for the next start
/// (GlProgramCache); empty: built from source every time.
std::unique_ptr<Renderer> CreateGlRenderer(glm::ivec2 screenSize, const std::filesystem::path& programCache = {});

}  // namespace host::gl
