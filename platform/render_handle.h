#pragma once
// Value handles for objects the renderer owns. A handle is an index plus a
// generation: a handle kept after its object was destroyed is detected as
// stale, never used.
#include <cstdint>

namespace host {

/// A texture or render texture of the renderer; default-constructed is "none".
struct TextureHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  ///< 0 means invalid
  bool Valid() const { return generation != 0; }
  friend bool operator==(TextureHandle, TextureHandle) = default;
};

/// A mesh uploaded to the renderer; default-constructed is "none".
struct MeshHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  ///< 0 means invalid
  bool Valid() const { return generation != 0; }
  friend bool operator==(MeshHandle, MeshHandle) = default;
};

}  // namespace host
