#pragma once
// Linked programs kept between runs: the driver's own binary of each program,
// written to a folder after it was built from source and given back to the
// driver on the next start, so later starts skip compiling and linking.
//
// A stored binary is used only when it was made from the same sources by the
// same driver (a key over both, in the file), and only when the driver then
// reports it linked; anything else (no file, a damaged or foreign file, a
// driver that refuses it or keeps no binaries) falls back to building from
// source, which writes the file again.
#include <GLES3/gl3.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace host::gl {

class GlProgramCache {
 public:
  /// Keeps binaries in `folder` (created when first written). An empty folder keeps none.
  explicit GlProgramCache(std::filesystem::path folder);

  /// Whether the current context's driver can give binaries back at all.
  bool Enabled() const { return enabled_; }
  /// The key of a program: its sources and the driver that builds them.
  std::uint64_t Key(const char* vertex, const char* fragment) const;
  /// Loads `name`'s stored binary into `program` (fresh, nothing attached);
  /// true when the driver accepted it and the program is linked.
  bool Load(const std::string& name, std::uint64_t key, GLuint program) const;
  /// Stores the binary of a linked `program`; false (logged as a warning: the
  /// game plays on, the next start compiles again) when it cannot be written.
  bool Store(const std::string& name, std::uint64_t key, GLuint program) const;

 private:
  std::filesystem::path FileOf(const std::string& name) const;

  std::filesystem::path folder_;
  std::string driver_;  ///< vendor, renderer and version of the context
  bool enabled_ = false;
};

}  // namespace host::gl
