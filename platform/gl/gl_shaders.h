#pragma once
// GLSL ES 3.00 sources of the renderer's programs.

namespace host::gl {

/// Lit or unlit surfaces with texture, vertex colour, sun, soft shadows and fog.
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
/// Depth only, from the light's point of view.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// Screen-pixel quads over the picture.
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace host::gl
